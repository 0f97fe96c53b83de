/*
 * Scales each target by the cell's width over a reference width, times the target's own weight, on
 * enabling and whenever the width has changed.
 */
#include "ui/widgets/layout/ResponsiveCellChildScale.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ResponsiveCellChildScale);

void ResponsiveCellChildScale::ChildScaleEntry::Bind(Fields& fields) {
    fields.Optional("Target", Target);
    fields.Value("ScaleWeight", ScaleWeight);
}

void ResponsiveCellChildScale::Bind(Fields& fields) {
    fields.Value("_referenceCellWidth", _referenceCellWidth);
    fields.Records("_targets", _targets);
}

void ResponsiveCellChildScale::OnEnable() {
    // Brings the layout up to date first, so that the width read next is the real one.
    Canvas::ForceUpdate();
    ApplyScales();
}

void ResponsiveCellChildScale::LateUpdate() {
    if (!Approximately(Rect().Width(), _lastRectWidth)) ApplyScales();
}

void ResponsiveCellChildScale::ApplyScales() {
    _lastRectWidth = Rect().Width();
    if (_referenceCellWidth <= 0 || _lastRectWidth <= 0) return;
    for (const auto& [target, weight] : _targets) {
        // A cell 115 wide against a reference of 230 gives 0.5, so a part of weight 1.2 is scaled
        // to 0.6.
        const float scale = _lastRectWidth / _referenceCellWidth * weight;
        if (target) target->SetLocalScale({scale, scale, 1});
    }
}

}  // namespace qm
