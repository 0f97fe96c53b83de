#pragma once

#include <string_view>

#include "core/Math.h"

namespace qm {

/// The indices of a vector's axes, for code that treats both alike.
inline constexpr int AxisX = 0;
inline constexpr int AxisY = 1;

/// The part of its parent that a rectangle hangs on, in fractions from the parent's bottom left.
struct Anchors {
    Vec2 Min{0.5f};
    Vec2 Max{0.5f};

    bool operator==(const Anchors&) const = default;
};

/// Distances inwards from the four edges of a rectangle.
struct Insets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    Vec2 Low() const { return {Left, Bottom}; }
    Vec2 High() const { return {Right, Top}; }
    Vec2 Total() const { return Low() + High(); }
    Rect Inside(const Rect& outer) const { return {outer.Min + Low(), outer.Max - High()}; }
};

/// A point of a rectangle, in fractions: "center", "top", "bottom-left" and the like, or "x y".
Vec2 ParseRectPoint(std::string_view text);
/// A point, "stretch", or "minX minY maxX maxY".
void ParseField(std::string_view text, Anchors& anchors);
/// "all", "horizontal vertical" or "left top right bottom".
void ParseField(std::string_view text, Insets& insets);

}  // namespace qm
