#pragma once

#include <optional>
#include <vector>

#include "core/Math.h"

namespace qm {

Vec2 NearestOnSegment(Vec2 point, Vec2 from, Vec2 to);

/// Everything within `Radius` of a line through `Points`. One point makes a circle, and none makes nothing.
struct Shape {
    Rect Bounds() const;
    bool Contains(Vec2 point) const;
    /// How far along a ray of unit `direction` the shape begins: 0 from inside, none when the ray misses.
    std::optional<float> Intersect(Vec2 origin, Vec2 direction) const;

    std::vector<Vec2> Points;
    float Radius = 0;
    /// The line is closed, and what it encloses belongs to the shape.
    bool IsFilled = false;
};

}  // namespace qm
