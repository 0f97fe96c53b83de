/*
 * Converts between world positions and isometric cells by way of the object's local space, where
 * the layout does its arithmetic.
 */
#include "engine/tilemap/Grid.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Grid);

void Grid::Bind(Fields& fields) {
    fields.Value("_cellSize", _layout.CellSize);
    fields.Value("_cellGap", _cellGap);
}

Vec3Int Grid::WorldToCell(Vec2 world) const {
    // With cells of 1 by 0.5, local (0, 0.25) falls in cell (0, 0).
    return _layout.CellAt(Object().InverseTransformPoint(world));
}

Vec3 Grid::CellToWorld(Vec3Int cell) const {
    return Object().TransformPoint(Vec3(_layout.CellToLocal(Vec2(cell)), 0));
}

Vec3 Grid::GetCellCenterWorld(Vec3Int cell) const {
    return Object().TransformPoint(Vec3(_layout.CellCenter(cell), 0));
}

}  // namespace qm
