/*
 * Reads the arrow settings from the fields of whichever component binds them, and swaps unusable
 * values for working ones. The layer masks are looked up by name, so the names have to be real
 * layers by then.
 */
#include "puzzle/core/arrows/ArrowTuning.h"

#include "core/Log.h"
#include "engine/scene/Fields.h"

namespace qm {

void ArrowTuning::Bind(Fields& fields) {
    fields.Value("_gridSpacing", GridSpacing);
    fields.Value("_moveSpeed", MoveSpeed);
    fields.Value("_moveEaseType", MoveEaseType);
    fields.Value("_rewindSpeed", RewindSpeed);
    fields.Value("_raycastDistanceMultiplier", RaycastDistanceMultiplier);
    fields.Value("_minPointHitDistance", MinPointHitDistance);
    fields.Value("_edgeRadius", EdgeRadius);
    fields.Value("_clickEdgeRadius", ClickEdgeRadius);
    fields.Value("_arrowLayerName", ArrowLayerName);
    fields.Value("_clickLayerName", ClickLayerName);
    fields.Value("_pointLayerName", PointLayerName);
}

void ArrowTuning::ReplaceUnusable() {
    const ArrowTuning defaults;
    // Zero counts as unusable for these, while the hit distance below may be zero.
    for (const auto positive : {&ArrowTuning::GridSpacing, &ArrowTuning::MoveSpeed, &ArrowTuning::RewindSpeed,
                                &ArrowTuning::RaycastDistanceMultiplier, &ArrowTuning::EdgeRadius}) {
        if (this->*positive <= 0) this->*positive = defaults.*positive;
    }
    if (MinPointHitDistance < 0) MinPointHitDistance = defaults.MinPointHitDistance;
    // Falls back on the body's radius, not on its own default, so EdgeRadius must be repaired
    // first: with 0.2 there and 0 here, both become 0.2.
    if (ClickEdgeRadius <= 0) ClickEdgeRadius = EdgeRadius;
    for (const auto name : {&ArrowTuning::ArrowLayerName, &ArrowTuning::ClickLayerName, &ArrowTuning::PointLayerName}) {
        if (Layers::Find(this->*name)) continue;
        Log::Warning("[GridArrowBoard] Layer '{}' not found. Using {} layer.", this->*name, defaults.*name);
        this->*name = defaults.*name;
    }
}

}  // namespace qm
