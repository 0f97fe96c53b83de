#pragma once

#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

/// A box of cells: `Min` is inside it, `Max` just outside.
struct CellBounds {
    Vec3Int Min;
    Vec3Int Max;

    Vec3Int Size() const { return Max - Min; }
    bool IsEmpty() const { return Max.x <= Min.x || Max.y <= Min.y || Max.z <= Min.z; }
    bool Contains(Vec3Int cell) const { return !IsEmpty() && glm::clamp(cell, Min, Max - 1) == cell; }
    CellBounds Including(Vec3Int cell) const {
        return IsEmpty() ? CellBounds{cell, cell + 1} : CellBounds{glm::min(Min, cell), glm::max(Max, cell + 1)};
    }
    bool operator==(const CellBounds&) const = default;
};

/// Diamond cells: x runs up and to the right, y up and to the left, and cell (0, 0) has its lowest corner at the
/// origin.
struct IsometricLayout {
    /// The diagonals of a diamond.
    Vec2 CellSize{1, 0.5f};

    /// Whole numbers are the corners of cells.
    Vec2 CellToLocal(Vec2 cell) const { return Vec2(cell.x - cell.y, cell.x + cell.y) * CellSize * 0.5f; }
    Vec3Int CellAt(Vec2 local) const {
        const Vec2 scaled = local / CellSize;
        return {FloorToInt(scaled.y + scaled.x), FloorToInt(scaled.y - scaled.x), 0};
    }
    Vec2 CellCenter(Vec3Int cell) const { return CellToLocal(Vec2(cell) + 0.5f); }
};

/// Lays isometric cells over its object's plane, for itself and for the tilemaps beneath it.
class Grid final : public Component {
public:
    const IsometricLayout& Layout() const { return _layout; }
    Vec2 CellSize() const { return _layout.CellSize; }
    /// The space left between neighbouring cells, for those who lay out square cells by the grid's measure.
    Vec2 CellGap() const { return _cellGap; }

    /// The cell's z is 0.
    Vec3Int WorldToCell(Vec2 world) const;
    /// Its lowest corner.
    Vec3 CellToWorld(Vec3Int cell) const;
    Vec3 GetCellCenterWorld(Vec3Int cell) const;

private:
    void Bind(Fields& fields) override;

    IsometricLayout _layout;
    Vec2 _cellGap{0};
};

}  // namespace qm
