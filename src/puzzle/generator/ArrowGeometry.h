#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/Math.h"

/// What the generator and the quality gate both ask about an arrow.
namespace qm::ArrowGeometry {

/// In the order in which the generator tries them.
inline constexpr Vec2Int Directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

inline int Dot(Vec2Int a, Vec2Int b) {
    return a.x * b.x + a.y * b.y;
}

/// Zero for an arrow of fewer than two cells.
inline Vec2Int LaunchDirection(std::span<const Vec2Int> arrow) {
    if (arrow.size() < 2) return {0, 0};
    return {Clamp(arrow[0].x - arrow[1].x, -1, 1), Clamp(arrow[0].y - arrow[1].y, -1, 1)};
}

inline bool HitsItself(std::span<const Vec2Int> arrow) {
    const Vec2Int launch = LaunchDirection(arrow);
    return std::ranges::any_of(arrow, [&](Vec2Int cell) {
        const Vec2Int offset = cell - arrow[0];
        return offset.x * launch.y == offset.y * launch.x && Dot(offset, launch) > 0;
    });
}

/// Twice the way from the board's centre to a cell, which keeps it whole on boards of even size.
inline Vec2Int FromCenter(Vec2Int cell, Vec2Int gridSize) {
    return {2 * cell.x - (gridSize.x - 1), 2 * cell.y - (gridSize.y - 1)};
}

/// Positive when the arrow's first step takes it nearer the centre.
inline int CenterInwardScore(Vec2Int head, Vec2Int launch, Vec2Int gridSize) {
    const Vec2Int now = FromCenter(head, gridSize);
    const Vec2Int next = FromCenter(head + launch, gridSize);
    return Dot(now, now) - Dot(next, next);
}

/// The direction of the side that a cell is nearest to; zero for the very centre.
inline Vec2Int CenterRelativeSide(Vec2Int cell, Vec2Int gridSize) {
    const Vec2Int offset = FromCenter(cell, gridSize);
    if (std::abs(offset.x) < std::abs(offset.y)) return {0, offset.y < 0 ? -1 : 1};
    return {Clamp(offset.x, -1, 1), 0};
}

}  // namespace qm::ArrowGeometry
