/*
 * Keeps a component's skeleton, tracks and mesh, and advances the playing ones each frame.
 * EnsureInstance makes skeleton and tracks on first use, and SetData drops them so that the next
 * use starts anew. StartPlaying lists a player, StopPlaying clears a flag, and AdvanceAll later
 * removes the entry.
 */
#include "engine/skeleton/SkeletonPlayer.h"

#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

ProcessState<std::vector<Handle<SkeletonPlayer>>> players;

}  // namespace

QM_FRAME_SYSTEM(Animate, SkeletonPlayer::AdvanceAll);

void SkeletonPlayer::BindSkeleton(Fields& fields) {
    fields.Value("_skeleton", _data);
    fields.Value("_skin", _skin);
    fields.Value("_animation", _animation);
    fields.Value("_loop", _loop);
    fields.Value("_timeScale", _timeScale);
    fields.Value("_unscaledTime", _unscaledTime);
}

Skeleton* SkeletonPlayer::Skeleton() {
    return EnsureInstance() ? &_instance->Skeleton : nullptr;
}

AnimationState* SkeletonPlayer::State() {
    return EnsureInstance() ? &_instance->State : nullptr;
}

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
    _data = std::move(data);
    // The names belong to the old skeleton; loop and time scale stay.
    _skin.clear();
    _animation.clear();
    _instance.reset();
}

SkeletonPlayer::Instance* SkeletonPlayer::EnsureInstance() const {
    if (_instance || !_data) return _instance.get();
    _instance = std::make_shared<Instance>(qm::Skeleton(_data), AnimationState(_data));
    auto& [skeleton, state] = *_instance;
    if (!_skin.empty() && !skeleton.SetSkin(_skin)) Log::Error("The skeleton has no skin '{}'", _skin);
    if (!_animation.empty() && !state.SetAnimation(0, _animation, _loop)) {
        Log::Error("The skeleton has no clip '{}'", _animation);
    }
    state.SetTimeScale(_timeScale);
    // Poses the skeleton at once, so it can be measured or drawn before the first Advance.
    state.Apply(skeleton);
    return _instance.get();
}

void SkeletonPlayer::Advance(float deltaSeconds) {
    if (!EnsureInstance()) return;
    // A listener may destroy this player or give it another skeleton.
    const std::shared_ptr<Instance> instance = _instance;
    instance->State.Update(deltaSeconds);
    instance->State.Apply(instance->Skeleton);
}

const SkeletonMesh& SkeletonPlayer::BuildSkeletonMesh() const {
    if (EnsureInstance()) {
        _mesh.Build(_instance->Skeleton);
    } else {
        _mesh = {};
    }
    return _mesh;
}

void SkeletonPlayer::StartPlaying(LifeToken life) {
    _isPlaying = true;
    // A player stopped and started again before the next sweep is still listed; a second entry
    // would advance it twice a frame.
    if (!std::exchange(_isListed, true)) players->emplace_back(this, std::move(life));
}

void SkeletonPlayer::AdvanceAll() {
    // Goes by index and reads the size anew, because a listener may start another player and grow
    // the list.
    for (size_t i = 0; i < players->size(); ++i) {
        SkeletonPlayer* player = (*players)[i].Get();
        if (!player || !player->_isPlaying) continue;
        try {
            player->Advance(player->_unscaledTime ? Time::UnscaledDelta() : Time::Delta());
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    std::erase_if(*players, [](const Handle<SkeletonPlayer>& player) {
        // Clearing the mark along with the entry lets a later StartPlaying list the player again.
        if (player) player->_isListed = player->_isPlaying;
        return !player || !player->_isListed;
    });
}

}  // namespace qm
