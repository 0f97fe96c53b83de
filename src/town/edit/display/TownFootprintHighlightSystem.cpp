/*
 * Paints one footprint with enlarged tiles on a borrowed tilemap and lowers that tilemap's sorting
 * order until Clear puts it back. The painted cells and the saved order are the state that Show
 * leaves for Clear.
 */
#include "town/edit/display/TownFootprintHighlightSystem.h"

#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/layout/Footprint.h"

namespace qm {

QM_COMPONENT(TownFootprintHighlightSystem);

void TownFootprintHighlightSystem::Bind(Fields& fields) {
    fields.Required("_highlightTilemap", _highlightTilemap);
    fields.Value("_highlightTile", _highlightTile);
}

void TownFootprintHighlightSystem::OnEnable() {
    SceneServices::Register<ITownFootprintHighlight>(this);
}

void TownFootprintHighlightSystem::OnDisable() {
    if (_highlightTilemap) Clear();
    SceneServices::Unregister<ITownFootprintHighlight>(this);
}

void TownFootprintHighlightSystem::Show(Vec3Int originCell, Vec2Int footprintSize) {
    // Must come before the order is saved below: on a second Show the tilemap still stands at -1,
    // and that would be kept as the original.
    Clear();
    Tile tile = _highlightTile;
    tile.Matrix = Affine2::Scale(Vec2(OversizedCellScale));
    ForEachFootprintCell(originCell, footprintSize, [&](Vec3Int cell) {
        _highlightTilemap->SetTile(cell, tile);
        _paintedCells.push_back(cell);
    });
    _originalSortingOrder = _highlightTilemap->SortingOrder();
    _highlightTilemap->SetSortingOrder(BelowFloorSortingOrder);
}

void TownFootprintHighlightSystem::Clear() {
    for (const Vec3Int cell : _paintedCells) _highlightTilemap->RemoveTile(cell);
    _paintedCells.clear();
    // With nothing shown there is no saved order, so a repeated Clear leaves the tilemap's order
    // alone.
    if (_originalSortingOrder) _highlightTilemap->SetSortingOrder(*_originalSortingOrder);
    _originalSortingOrder.reset();
}

}  // namespace qm
