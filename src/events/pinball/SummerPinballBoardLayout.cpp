/*
 * Finds the point on a pinball shape's outline nearest to a given point, also when that point is
 * inside the shape. The layout takes over the shapes, the outlets and one vertex pool that
 * polygons index by start and count, so a polygon must be queried on the layout that holds its
 * vertices. Circles and boxes need only their own fields.
 */
#include "events/pinball/SummerPinballBoardLayout.h"

#include <span>

#include "core/Error.h"

namespace qm {
namespace {

Vec2 ClosestPointOnCircle(const SummerPinballShape& circle, Vec2 point) {
    const Vec2 offset = point - circle.Center;
    // At the centre no direction is nearest and the division below would be by zero, so the
    // rightmost point stands in.
    if (SqrLength(offset) <= SummerPinballNoLength) return circle.Center + Vec2(circle.Radius, 0);
    return circle.Center + offset / std::sqrt(SqrLength(offset)) * circle.Radius;
}

Vec2 ClosestPointOnBox(const SummerPinballShape& box, Vec2 point) {
    const float cosine = box.RotationCos, sine = box.RotationSin;
    const Vec2 offset = point - box.Center;
    // Rotates by the inverse angle, so the box is axis-aligned here; the return rotates back.
    const Vec2 local(cosine * offset.x + sine * offset.y, cosine * offset.y - sine * offset.x);
    Vec2 nearest = glm::clamp(local, -box.HalfExtents, box.HalfExtents);

    const Vec2 gap = box.HalfExtents - glm::abs(local);
    // Clamping leaves an inside point where it is, so it moves to the closest face: half extents
    // (4, 1) and local (3, 0.5) leave gaps (1, 0.5), giving (3, 1).
    if (gap.x > 0 && gap.y > 0) {
        const int axis = gap.x < gap.y ? 0 : 1;
        nearest[axis] = local[axis] < 0 ? -box.HalfExtents[axis] : box.HalfExtents[axis];
    }
    return box.Center + Vec2(cosine * nearest.x - sine * nearest.y, sine * nearest.x + cosine * nearest.y);
}

Vec2 ClosestPointOnSegment(Vec2 a, Vec2 b, Vec2 point) {
    const Vec2 along = b - a;
    if (SqrLength(along) <= SummerPinballNoLength) return a;
    return a + along * Clamp01(glm::dot(along, point - a) / SqrLength(along));
}

Vec2 ClosestPointOnPolygon(std::span<const Vec2> vertices, Vec2 point) {
    Vec2 best = vertices[0];
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < vertices.size(); ++i) {
        // The modulo joins the last vertex to the first, closing the outline.
        const Vec2 candidate = ClosestPointOnSegment(vertices[i], vertices[(i + 1) % vertices.size()], point);
        const float distance = SqrLength(candidate - point);
        // On a tie the earlier edge wins.
        if (distance >= bestDistance) continue;
        best = candidate;
        bestDistance = distance;
    }
    return best;
}

}  // namespace

SummerPinballBoardLayout::SummerPinballBoardLayout(std::vector<SummerPinballShape> shapes,
                                                   std::vector<Vec2> polygonVertices,
                                                   std::vector<SummerPinballOutletArea> outlets, float ballRadius)
    : Shapes(std::move(shapes)),
      PolygonVertices(std::move(polygonVertices)),
      Outlets(std::move(outlets)),
      BallRadius(ballRadius) {
    // Checks the member, since the parameter has been moved from.
    if (Outlets.empty()) throw ArgumentError("출구가 하나도 없는 레이아웃은 성립하지 않는다.");
    if (ballRadius <= 0) throw OutOfRangeError("볼 반지름은 양수여야 한다.");
}

Vec2 SummerPinballBoardLayout::ClosestPointOnShape(const SummerPinballShape& shape, Vec2 point) const {
    switch (shape.Kind) {
        case SummerPinballShapeKind::Circle: return ClosestPointOnCircle(shape, point);
        case SummerPinballShapeKind::Box: return ClosestPointOnBox(shape, point);
        case SummerPinballShapeKind::Polygon:
            return ClosestPointOnPolygon(std::span(PolygonVertices).subspan(shape.PolygonStart, shape.PolygonCount),
                                         point);
    }
    throw InvalidOperationError(fmt::format("지원하지 않는 형상 종류: {0}", shape.Kind));
}

}  // namespace qm
