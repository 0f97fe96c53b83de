/*
 * Tests points and rays against a thick line, a circle or a filled outline by taking the shape
 * apart into segments. Contains and Intersect both walk it through ForEachSegment and combine the
 * answers. Intersect asks Contains first, so the hit functions need to find the outline only from
 * outside.
 */
#include "engine/physics/Shape.h"

namespace qm {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

/// Calls `visit(from, to)` for each segment; a lone point is a segment of no length.
template <class Visit>
void ForEachSegment(const Shape& shape, Visit visit) {
    const std::vector<Vec2>& points = shape.Points;
    for (size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
    if (points.size() == 1 || (shape.IsFilled && !points.empty())) visit(points.back(), points.front());
}

// Needs a unit direction, as aside is then the centre's distance from the ray's line. From (0, 0)
// along (1, 0), a centre at (5, 3) with radius 5 gives 5 - 4 = 1.
float HitCircle(Vec2 origin, Vec2 direction, Vec2 centre, float radius) {
    const float aside = Cross(direction, centre - origin);
    if (std::abs(aside) > radius) return Infinity;
    const float distance = glm::dot(direction, centre - origin) - std::sqrt(radius * radius - aside * aside);
    return distance >= 0 ? distance : Infinity;
}

float HitSegment(Vec2 origin, Vec2 direction, Vec2 from, Vec2 to) {
    const float facing = Cross(direction, to - from);
    // A parallel ray can still meet the thick line end on; the circle at that end reports it.
    if (facing == 0) return Infinity;
    const float distance = Cross(from - origin, to - from) / facing;
    const float along = Cross(from - origin, direction) / facing;
    return distance >= 0 && along >= 0 && along <= 1 ? distance : Infinity;
}

}  // namespace

Vec2 NearestOnSegment(Vec2 point, Vec2 from, Vec2 to) {
    const float lengthSquared = SqrLength(to - from);
    return lengthSquared > 0 ? Lerp(from, to, glm::dot(point - from, to - from) / lengthSquared) : from;
}

Rect Shape::Bounds() const {
    Rect bounds{Vec2(Infinity), Vec2(-Infinity)};
    for (const Vec2& point : Points) bounds = bounds.Including(point);
    return bounds.Expanded(Radius);
}

bool Shape::Contains(Vec2 point) const {
    bool isNear = false;
    bool isEnclosed = false;
    ForEachSegment(*this, [&](Vec2 from, Vec2 to) {
        isNear |= SqrLength(point - NearestOnSegment(point, from, to)) <= Radius * Radius;
        // Counts the segments to the point's right that cross its height; an odd number means
        // inside. The strict test on both ends keeps a corner the outline passes through from
        // counting twice.
        isEnclosed ^= (from.y > point.y) != (to.y > point.y) && (Cross(to - from, point - from) > 0) == (to.y > from.y);
    });
    return isNear || (IsFilled && isEnclosed);
}

std::optional<float> Shape::Intersect(Vec2 origin, Vec2 direction) const {
    if (Contains(origin)) return 0.f;
    float nearest = Infinity;
    ForEachSegment(*this, [&](Vec2 from, Vec2 to) {
        const Vec2 side = Normalized(Vec2(from.y - to.y, to.x - from.x)) * Radius;
        nearest =
            std::min({nearest, HitCircle(origin, direction, from, Radius), HitCircle(origin, direction, to, Radius),
                      HitSegment(origin, direction, from + side, to + side),
                      HitSegment(origin, direction, from - side, to - side)});
    });
    return nearest < Infinity ? std::optional(nearest) : std::nullopt;
}

}  // namespace qm
