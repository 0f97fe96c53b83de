/*
 * Starts a configured list of animations on a skeleton graphic, in list order, each on the track
 * it names. An entry with no name is skipped, and one the skeleton lacks is logged while the rest
 * still start.
 */
#include "ui/cats/SkeletonGraphicTrackPlayer.h"

#include "core/Log.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonGraphic.h"

namespace qm {

QM_COMPONENT(SkeletonGraphicTrackPlayer);

void SkeletonGraphicTrackPlayer::TrackAnimation::Bind(Fields& fields) {
    fields.Value("_index", TrackIndex);
    fields.Value("_animation", AnimationName);
    fields.Value("_loop", IsLooping);
}

void SkeletonGraphicTrackPlayer::Bind(Fields& fields) {
    fields.Required("_skeletonGraphic", _skeletonGraphic);
    fields.Records("_track", _tracks);
}

void SkeletonGraphicTrackPlayer::Play() {
    AnimationState* state = _skeletonGraphic->State();
    // Nothing is kept for later: without a state this call has no effect, and Play must be called
    // again.
    if (!state) return;
    for (const TrackAnimation& track : _tracks) {
        if (track.AnimationName.empty()) continue;
        if (!state->SetAnimation(track.TrackIndex, track.AnimationName, track.IsLooping)) {
            Log::Error(
                "[SkeletonGraphicTrackPlayer] '{}': 스켈레톤에 없는 애니메이션 '{}' (트랙 {}). 이름을 확인할 것.",
                Object().Name(), track.AnimationName, track.TrackIndex);
        }
    }
}

}  // namespace qm
