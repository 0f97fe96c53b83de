#pragma once

#include "engine/render/draw/Renderer.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace qm {

/// An animated skeleton in the world, with its origin on its object.
class SkeletonAnimation final : public Renderer, public SkeletonPlayer {
public:
    /// Skeletons stand among the painted objects of the world, in painting order by depth.
    SkeletonAnimation() { SetSharesSheets(true); }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    Rect LocalBounds() const override { return SkeletonBounds(); }
};

}  // namespace qm
