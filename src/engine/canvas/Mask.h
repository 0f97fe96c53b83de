#pragma once

#include <vector>

#include "engine/canvas/MeshCut.h"
#include "engine/canvas/UIComponent.h"

namespace qm {

/// Shows of its descendants only what lies inside its rectangle, and hides the rest from pointers too.
class Mask final : public UIComponent {
public:
    /// The upright box, in world space, that it cuts to.
    qm::Rect WorldClip() const;
    /// Whether it also rounds the corners off pictures; text is cut to the box only.
    bool IsRounded() const { return _radius > 0; }
    /// The edges of its rounded outline in world space.
    std::vector<HalfPlane> WorldOutline() const;

private:
    void Bind(Fields& fields) override;

    Insets _padding;
    float _radius = 0;
};

}  // namespace qm
