#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/skeleton/SkeletonPlayer.h"

namespace qm {

/// An animated skeleton in a canvas, with its origin on the rectangle's pivot. The object's scale sizes it.
class SkeletonGraphic final : public Graphic, public SkeletonPlayer {
public:
    static constexpr float CanvasUnitsPerUnit = Sprite::DefaultPixelsPerUnit;

    SkeletonGraphic() : Graphic(false) {}

    /// The box round what shows now, in the rectangle's local space.
    qm::Rect LocalBounds() const;
    void Draw(const CanvasPainter& painter) override;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { StartPlaying(Life()); }
    void OnDisable() override { StopPlaying(); }
};

}  // namespace qm
