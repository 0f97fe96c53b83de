#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace qm {

/// A shape over 0..1 that a hop follows: its keys ease in and out with flat tangents, or with "linear" first run
/// straight between them. In a scene: "0:0 0.5:1 1:0", "linear 0:0 1:1".
struct HopCurve {
    static HopCurve Smooth(std::vector<Vec2> keys) { return {std::move(keys), false}; }
    static HopCurve Linear(std::vector<Vec2> keys) { return {std::move(keys), true}; }

    /// None without keys, so that the caller chooses what a missing curve means.
    std::optional<float> At(float t) const;
    float At(float t, float fallback) const { return At(t).value_or(fallback); }

    /// Times rising.
    std::vector<Vec2> Keys;
    bool IsLinear = false;
};

void ParseField(std::string_view text, HopCurve& curve);

}  // namespace qm
