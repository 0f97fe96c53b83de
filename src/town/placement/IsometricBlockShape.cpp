#include "town/placement/IsometricBlockShape.h"

#include <algorithm>

namespace qm::IsometricBlockShape {

float GetCellInradius(Vec2 cellSize) {
    return cellSize.x * cellSize.y / (2 * glm::length(cellSize));
}

Affine2 BuildCellMatrix(Vec2Int local, Vec2Int footprint, Vec2 cellSize, float marginWorld) {
    if (marginWorld <= 0 || cellSize.x <= 0 || cellSize.y <= 0) return {};
    const float inradius = GetCellInradius(cellSize);
    const float margin = std::min(marginWorld, MaxMarginRatio * inradius) / (2 * inradius);
    const Vec2 low(local.x == 0 ? margin : 0, local.y == 0 ? margin : 0);
    const Vec2 high(local.x + 1 == footprint.x ? margin : 0, local.y + 1 == footprint.y ? margin : 0);

    // Along the grid's own axes the cell is a unit square, and this is a plain scale and shift.
    const Affine2 gridToWorld(cellSize * 0.5f, Vec2(-cellSize.x, cellSize.y) * 0.5f, {0, 0});
    return gridToWorld * Affine2::Translation((low - high) * 0.5f) * Affine2::Scale(1.f - low - high) *
           gridToWorld.Inverse();
}

}  // namespace qm::IsometricBlockShape
