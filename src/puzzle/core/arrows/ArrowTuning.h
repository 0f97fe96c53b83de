#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Layers.h"
#include "puzzle/core/arrows/EaseUtility.h"

namespace qm {

class Fields;

/// How the arrows of a board move and what they feel their way by. Lengths are world units, speeds units a second.
struct ArrowTuning {
    void Bind(Fields& fields);
    /// Puts the default in place of each value that no arrow could move by.
    void ReplaceUnusable();

    uint32_t ArrowLayerMask() const { return Layers::Mask(ArrowLayerName); }
    uint32_t ClickLayerMask() const { return Layers::Mask(ClickLayerName); }
    uint32_t PointLayerMask() const { return Layers::Mask(PointLayerName); }

    float GridSpacing = 1;
    float MoveSpeed = 20;
    EaseType MoveEaseType = EaseType::EaseInSine;
    float RewindSpeed = 6;
    /// How many cells an arrow looks ahead from each dot.
    float RaycastDistanceMultiplier = 2;
    /// A dot this near is the one that the arrow stands on.
    float MinPointHitDistance = 0.05f;
    float EdgeRadius = 0.15f;
    float ClickEdgeRadius = 0.35f;
    std::string ArrowLayerName = "ArrowBody";
    std::string ClickLayerName = "ArrowClickable";
    std::string PointLayerName = "Point";
};

}  // namespace qm
