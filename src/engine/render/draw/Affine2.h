#pragma once

#include "core/Math.h"

namespace qm {

/// A transform of the plane. Every view is orthographic, so this is all that drawing needs of a 3D matrix.
struct Affine2 {
    Vec2 X{1, 0};
    Vec2 Y{0, 1};
    Vec2 Origin{0, 0};

    Affine2() = default;
    Affine2(Vec2 x, Vec2 y, Vec2 origin) : X(x), Y(y), Origin(origin) {}
    Affine2(const Mat4& matrix) : X(matrix[0]), Y(matrix[1]), Origin(matrix[3]) {}

    static Affine2 Translation(Vec2 offset) { return {{1, 0}, {0, 1}, offset}; }
    static Affine2 Scale(Vec2 scale) { return {{scale.x, 0}, {0, scale.y}, {0, 0}}; }
    /// Counter-clockwise.
    static Affine2 Rotation(float degrees);

    Vec2 operator*(Vec2 point) const {
        return {X.x * point.x + Y.x * point.y + Origin.x, X.y * point.x + Y.y * point.y + Origin.y};
    }
    Vec2 Direction(Vec2 vector) const { return {X.x * vector.x + Y.x * vector.y, X.y * vector.x + Y.y * vector.y}; }
    Affine2 operator*(const Affine2& inner) const {
        return {Direction(inner.X), Direction(inner.Y), *this * inner.Origin};
    }
    /// The smallest upright rectangle round the transformed one.
    Rect Enclose(const Rect& rect) const;
    /// A transform that flattens the plane has no inverse; its result maps everything to zero.
    Affine2 Inverse() const;
};

}  // namespace qm
