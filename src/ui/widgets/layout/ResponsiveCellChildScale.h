#pragma once

#include <vector>

#include "engine/canvas/UIComponent.h"

namespace qm {

/// Scales parts of a cell with the cell's width, for pictures that anchors cannot stretch.
class ResponsiveCellChildScale final : public UIComponent {
private:
    struct ChildScaleEntry {
        void Bind(Fields& fields);

        Handle<SceneObject> Target;
        float ScaleWeight = 1;
    };

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void LateUpdate() override;

    void ApplyScales();

    /// The width at which a part of weight 1 has its own size.
    float _referenceCellWidth = 230;
    std::vector<ChildScaleEntry> _targets;
    float _lastRectWidth = 0;
};

}  // namespace qm
