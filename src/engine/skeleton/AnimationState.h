#pragma once

#include "core/Event.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Skeleton;

/// One playing or queued use of a clip.
struct TrackEntry {
    /// None for the empty animation, which hands the track's channels back to the tracks below.
    const AnimationClip* Clip = nullptr;
    int TrackIndex = 0;
    bool Loop = false;
    float TimeScale = 1;
    /// Seconds played, over all loops.
    float TrackTime = 0;
    /// How long the pose takes to blend into this entry.
    float MixDuration = 0;
    /// For a queued entry, the track time of the one before at which it starts; 0 waits for that one to complete.
    float Delay = 0;
    /// Raised at the clip's end, every time round when it loops.
    Event<> OnComplete;

    std::string_view AnimationName() const { return Clip ? std::string_view(Clip->Name) : std::string_view(); }
    float Duration() const { return Clip ? Clip->Duration : 0; }
    bool IsComplete() const { return TrackTime >= Duration(); }
    /// The position within the clip.
    float AnimationTime() const;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

/// Plays clips on numbered tracks. A higher track wins the channels that its clip mentions.
///
/// A change of clip blends by fading out the difference between the pose last shown and the new one. The old clip is
/// not played on, so a blend costs the same however often it is interrupted.
class AnimationState {
public:
    /// Raised with the name of each clip event that playback passes.
    Event<const std::string&> OnEvent;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Replaces what the track plays and has queued. An unknown name changes nothing and gives none.
    TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
    /// Queues a clip behind the track's last one, or starts it on an idle track. An unknown name gives none.
    TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    /// Blends the track out.
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    /// Stops everything; the next clip starts without a blend.
    void ClearTracks();
    TrackEntryPtr Current(int track) const;

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    /// Advances the tracks, then raises events and completions. Listeners may change the tracks.
    void Update(float deltaSeconds);
    /// Poses a skeleton of the same data and places its bones.
    void Apply(Skeleton& skeleton);

private:
    struct Track {
        TrackEntryPtr Current;
        std::vector<TrackEntryPtr> Queue;
        /// The clip in the pose last shown, and whether the track has changed since.
        const AnimationClip* Shown = nullptr;
        bool HasChanged = false;
        bool HasCompleted = false;
    };
    struct Blend {
        float Difference = 0;
        float Remaining = 0;
        float Duration = 0;
    };
    /// A clip event, or without one the entry's completion.
    struct Notice {
        TrackEntryPtr Entry;
        const ClipEvent* Moment = nullptr;
    };

    TrackEntryPtr NewEntry(int track, const AnimationClip* clip, bool loop);
    TrackEntryPtr Replace(TrackEntryPtr entry);
    static void Start(Track& track, TrackEntryPtr entry);
    void Advance(Track& track, float deltaSeconds);
    void NoteProgress(Track& track, float from);
    void StartBlends(const AnimationClip* clip, float duration, const std::vector<float>& pose);
    void RaiseNotices();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Track> _tracks;
    std::vector<Blend> _blends;
    std::vector<float> _shownPose;
    std::vector<Notice> _notices;
    float _timeScale = 1;
    float _blendsRemaining = 0;
    /// Nothing blends until a clip has played: a new skeleton appears in its first clip's pose.
    bool _hasPlayed = false;
};

}  // namespace qm
