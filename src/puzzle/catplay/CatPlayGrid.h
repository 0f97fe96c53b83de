#pragma once

#include <span>
#include <vector>

#include "core/Math.h"

namespace qm {

/// The empty board that a cat play is laid out on.
struct CatPlayGrid {
    /// On a board of even size, one of the middle dots.
    Vec2Int CenterCell() const { return {RoundHalfToEven((Size.x - 1) / 2.0), RoundHalfToEven((Size.y - 1) / 2.0)}; }
    Vec2 ToWorld(Vec2Int cell) const { return Origin + Vec2(cell) * Spacing; }
    std::vector<Vec2> ToWorld(std::span<const Vec2Int> cells) const {
        std::vector<Vec2> points;
        for (const Vec2Int cell : cells) points.push_back(ToWorld(cell));
        return points;
    }

    Vec2 Origin{0, 0};
    /// Columns and rows of dots.
    Vec2Int Size{0, 0};
    float Spacing = 1;
};

}  // namespace qm
