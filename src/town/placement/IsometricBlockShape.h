#pragma once

#include "engine/render/draw/Affine2.h"

/// Shrinks the cells of a footprint at its outer edges only, so that they still join.
namespace qm::IsometricBlockShape {

/// The largest margin, as a share of a cell's inradius.
inline constexpr float MaxMarginRatio = 0.8f;

float GetCellInradius(Vec2 cellSize);
/// About the centre of the cell that lies at `local` within the footprint.
Affine2 BuildCellMatrix(Vec2Int local, Vec2Int footprint, Vec2 cellSize, float marginWorld);

}  // namespace qm::IsometricBlockShape
