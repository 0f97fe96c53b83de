#pragma once

#include <vector>

#include "core/Enum.h"
#include "core/Math.h"

namespace qm {

QM_ENUM(SummerPinballShapeKind, Circle, Box, Polygon);
QM_ENUM(SummerPinballSurface, Deflector, Bumper);

namespace SummerPinballSurfaceRestitution {
inline constexpr float Deflector = 0.45f;
inline constexpr float Bumper = 0.9f;

constexpr float Of(SummerPinballSurface surface) {
    return surface == SummerPinballSurface::Bumper ? Bumper : Deflector;
}
}  // namespace SummerPinballSurfaceRestitution

/// An obstacle, in the board's own units.
struct SummerPinballShape {
    SummerPinballShapeKind Kind = SummerPinballShapeKind::Circle;
    Vec2 Center;
    float Radius = 0;
    Vec2 HalfExtents;
    float RotationRadians = 0;
    float RotationCos = 1;
    float RotationSin = 0;
    /// A polygon's run of the layout's vertices.
    int PolygonStart = 0;
    int PolygonCount = 0;
    /// The shares of the speed into and along the surface that a bounce keeps.
    float Restitution = SummerPinballSurfaceRestitution::Deflector;
    float TangentRetention = 1;
    bool IsBumper = false;
    int BumperIndex = -1;
    /// The scene's obstacle that it was built from.
    int SourceIndex = 0;
    /// 0 when the shape must always be tested.
    float BoundingRadius = 0;
};

struct SummerPinballOutletArea {
    float CenterX() const { return (MinX + MaxX) * 0.5f; }
    bool Contains(Vec2 point) const { return MinX <= point.x && point.x <= MaxX && MinY <= point.y && point.y <= MaxY; }

    int OutletIndex = 0;
    float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

/// A board: its obstacles and outlets, each in the order in which they are tested.
struct SummerPinballBoardLayout {
    /// Throws without an outlet or with a ball of no size.
    SummerPinballBoardLayout(std::vector<SummerPinballShape> shapes, std::vector<Vec2> polygonVertices,
                             std::vector<SummerPinballOutletArea> outlets, float ballRadius);

    Vec2 ClosestPointOnShape(const SummerPinballShape& shape, Vec2 point) const;

    const std::vector<SummerPinballShape> Shapes;
    const std::vector<Vec2> PolygonVertices;
    const std::vector<SummerPinballOutletArea> Outlets;
    const float BallRadius;
};

/// A squared length up to this has no direction.
inline constexpr float SummerPinballNoLength = 1e-12f;

}  // namespace qm
