/*
 * Two independent links tie a cat to a tile object. On each late update the cat takes over the
 * world position and scale of the object's cat bone, and between those, events from the object's
 * skeleton choose which clip the cat plays. Each link is set by its own call, and Cleanup drops
 * both.
 */
#include "ui/preview/TileObjectWorldCatSpineBinding.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {

QM_COMPONENT(TileObjectWorldCatSpineBinding);

namespace {

constexpr std::string_view FallbackRideAnimation = "behavior@belly_up_loop";

AnimationState* StateOf(const Handle<SkeletonAnimation>& skeleton) {
    return skeleton ? skeleton->State() : nullptr;
}

}  // namespace

void TileObjectWorldCatSpineBinding::SubscribeTileObjectSpineEvents(Handle<SkeletonAnimation> tileObjectSkeleton) {
    constexpr auto Handler = &TileObjectWorldCatSpineBinding::HandleTileObjectEvent;
    // The old skeleton is left before the new one is taken, so a repeated call with the same
    // skeleton leaves one subscription, not two.
    if (AnimationState* state = StateOf(_tileObjectSkeleton)) state->OnEvent.Unsubscribe(this, Handler);
    _tileObjectSkeleton = std::move(tileObjectSkeleton);
    if (AnimationState* state = StateOf(_tileObjectSkeleton)) state->OnEvent.Subscribe(this, Handler);
}

void TileObjectWorldCatSpineBinding::Cleanup() {
    _boneBindingTarget = nullptr;
    SubscribeTileObjectSpineEvents(nullptr);
}

void TileObjectWorldCatSpineBinding::LateUpdate() {
    const auto bone = _boneBindingTarget ? _boneBindingTarget->TryGetCatBoneWorldTransform() : std::nullopt;
    // With no target or no bone this frame, the cat keeps its last position and scale.
    if (!bone) return;
    Object().SetPosition(bone->WorldPosition);
    Object().SetLocalScale(bone->WorldScale);
}

void TileObjectWorldCatSpineBinding::HandleTileObjectEvent(const std::string& clipName) {
    const auto cat = GetComponent<WorldCatSpine>();
    if (!cat || !cat->Animation()) return;
    // The event's text is itself the clip name. Looping follows the requested name even when the
    // fallback plays, so a missing "wave_1shot" plays the fallback once.
    const bool loops = clipName.find("1shot") == clipName.npos;
    cat->PlayAnimation(cat->Animation()->HasAnimation(clipName) ? clipName : FallbackRideAnimation, loops);
}

}  // namespace qm
