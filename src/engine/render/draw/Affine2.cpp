/*
 * Builds and undoes plane transforms, kept as two columns and an origin: a point goes through X
 * and Y first, and Origin is added last.
 */
#include "engine/render/draw/Affine2.h"

#include <cmath>

namespace qm {

Affine2 Affine2::Rotation(float degrees) {
    const float sine = std::sin(degrees * DegreesToRadians);
    const float cosine = std::cos(degrees * DegreesToRadians);
    return {{cosine, sine}, {-sine, cosine}, {0, 0}};
}

Rect Affine2::Enclose(const Rect& rect) const {
    const Vec2 size = rect.Size();
    // The box's sides add up what both turned sides reach along each axis: 4 by 2 turned a quarter
    // becomes 2 by 4.
    return Rect::FromCenter(*this * rect.Center(), glm::abs(X * size.x) + glm::abs(Y * size.y));
}

Affine2 Affine2::Inverse() const {
    const float determinant = X.x * Y.y - Y.x * X.y;
    if (determinant == 0) return Scale({0, 0});
    Affine2 inverse(Vec2(Y.y, -X.y) / determinant, Vec2(-Y.x, X.x) / determinant, {0, 0});
    // The origin goes back through the inverted columns, so those must be set first.
    inverse.Origin = -inverse.Direction(Origin);
    return inverse;
}

}  // namespace qm
