#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

/// Keeps a piece drawn in the town from growing on the screen once the camera comes closer than a view of
/// `closestOrthoSize`: from there on it shrinks toward its own origin as the view narrows, so that a signpost stays
/// a signpost beside what it names and never a wall of words over the screen's buttons.
class ZoomSizeLimit final : public Component {
private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void LateUpdate() override;
    /// After the camera has moved, and before the writing judges where it is drawn.
    int ExecutionOrder() const override { return 300; }

    float _closestOrthoSize = 6.5f;
    Vec3 _baseScale{1};
};

}  // namespace qm
