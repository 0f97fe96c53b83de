#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace qm {

class SkeletonAnimation;
class TileObjectBehaviorController;

/// On a cat that rides a skeletal tile object: it sits on the object's cat bone, and plays the clips that the object's
/// animation calls for.
class TileObjectWorldCatSpineBinding final : public Component {
public:
    void SetBoneBindingTarget(Handle<TileObjectBehaviorController> target) { _boneBindingTarget = std::move(target); }
    void SubscribeTileObjectSpineEvents(Handle<SkeletonAnimation> tileObjectSkeleton);
    void Cleanup();

private:
    void LateUpdate() override;

    void HandleTileObjectEvent(const std::string& clipName);

    Handle<TileObjectBehaviorController> _boneBindingTarget;
    Handle<SkeletonAnimation> _tileObjectSkeleton;
};

}  // namespace qm
