/*
 * Copies the ground's shape into a grid tilemap and paints edit marks on a highlight tilemap.
 * Paint notes the cells that it fills, and ClearHighlight takes away just those, so the two work
 * as a pair around every new set of marks.
 */
#include "town/edit/display/TownEditOverlay.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TownEditOverlay);

void TownEditOverlay::Bind(Fields& fields) {
    fields.Required("_groundTilemap", _groundTilemap);
    fields.Required("_gridTilemap", _gridTilemap);
    fields.Required("_highlightTilemap", _highlightTilemap);
    fields.Value("_gridTile", _gridTile);
    fields.Value("_validTile", _validTile);
    fields.Value("_invalidTile", _invalidTile);
    fields.Value("_multiSelectTile", _multiSelectTile);
    fields.Value("_occupiedCellTile", _occupiedCellTile);
}

void TownEditOverlay::ShowGrid(bool show) {
    _gridTilemap->ClearAllTiles();
    if (!show) return;
    for (const Vec3Int cell : _groundTilemap->Cells()) _gridTilemap->SetTile(cell, _gridTile);
}

const Tile& TownEditOverlay::TileFor(Mark mark) const {
    switch (mark) {
        case Mark::Fits: return _validTile;
        case Mark::Blocked: return _invalidTile;
        case Mark::Grouped: return _multiSelectTile;
        case Mark::Occupied: break;
    }
    return _occupiedCellTile;
}

void TownEditOverlay::Paint(Vec3Int cell, Mark mark) {
    // A cell is noted when it had no tile, so painting over it adds no second entry. Fits then
    // Grouped stays Fits, Fits then Blocked turns Blocked, and Blocked then Fits stays Blocked.
    if (!_highlightTilemap->HasTile(cell)) {
        _highlightCells.push_back(cell);
    } else if (mark != Mark::Blocked) {
        return;
    }
    _highlightTilemap->SetTile(cell, TileFor(mark));
}

void TownEditOverlay::ClearHighlight() {
    for (const Vec3Int cell : _highlightCells) _highlightTilemap->RemoveTile(cell);
    _highlightCells.clear();
}

}  // namespace qm
