#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/tilemap/Tilemap.h"

namespace qm {

/// What edit mode draws on the ground: the grid, and the marks that say where things fit.
class TownEditOverlay final : public Component {
public:
    enum class Mark { Fits, Blocked, Grouped, Occupied };

    void ShowGrid(bool show);
    /// A cell keeps its first mark, except that `Blocked` always shows.
    void Paint(Vec3Int cell, Mark mark);
    void ClearHighlight();

private:
    void Bind(Fields& fields) override;

    const Tile& TileFor(Mark mark) const;

    Handle<Tilemap> _groundTilemap;
    Handle<Tilemap> _gridTilemap;
    Handle<Tilemap> _highlightTilemap;
    Tile _gridTile;
    Tile _validTile;
    Tile _invalidTile;
    Tile _multiSelectTile;
    Tile _occupiedCellTile;

    std::vector<Vec3Int> _highlightCells;
};

}  // namespace qm
