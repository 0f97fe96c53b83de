#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Handle.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace qm {

class Fields;

/// What a skeleton in the world and one in a canvas have in common: the skeleton, its tracks and its triangles.
class SkeletonPlayer {
public:
    /// Both are made on first use, also while the object is inactive, and are null without skeleton data.
    qm::Skeleton* Skeleton();
    AnimationState* State();

    const std::shared_ptr<const SkeletonData>& Data() const { return _data; }
    /// Starts afresh with another skeleton.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool HasAnimation(std::string_view name) const { return _data && _data->FindAnimation(name); }

    /// Plays on and poses the skeleton. The frame does this for enabled players; 0 shows a change at once.
    void Advance(float deltaSeconds);
    /// The box round what shows now, in the skeleton's units; empty when nothing does.
    Rect SkeletonBounds() const { return BuildSkeletonMesh().Bounds(); }

    /// Advances every player that is playing.
    static void AdvanceAll();

protected:
    SkeletonPlayer() = default;
    ~SkeletonPlayer() = default;

    void BindSkeleton(Fields& fields);
    /// `life` is the component's own.
    void StartPlaying(LifeToken life);
    void StopPlaying() { _isPlaying = false; }
    const SkeletonMesh& BuildSkeletonMesh() const;

private:
    struct Instance {
        qm::Skeleton Skeleton;
        AnimationState State;
    };

    Instance* EnsureInstance() const;

    std::shared_ptr<const SkeletonData> _data;
    std::string _skin;
    std::string _animation;
    bool _loop = true;
    float _timeScale = 1;
    bool _unscaledTime = false;

    mutable std::shared_ptr<Instance> _instance;
    mutable SkeletonMesh _mesh;
    bool _isPlaying = false;
    bool _isListed = false;
};

}  // namespace qm
