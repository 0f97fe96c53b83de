/*
 * Collects placed objects as picks, tries them at a shared offset and then moves them in the town
 * and the save as one. While collecting there is no `_layout` and `_delta` stays zero; `BeginMove`
 * builds the layout, and from then on `MoveTo` changes only `_delta` and the validity. `TryCommit`
 * lifts the picks, places them as a batch and makes the new cells the start of the next move. If
 * lifting or placing fails, `Restore` puts back what was lifted.
 */
#include "town/edit/TownMultiSelectionSession.h"

#include <algorithm>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "town/placement/TownPlacementSystem.h"

namespace qm {

bool TownMultiSelectionSession::TryAdd(const PlacedTileInfo& info,
                                       std::shared_ptr<TownTilePlacementSaveRecord> saveData) {
    // The origin is enough to spot a repeat, and the layer keeps a floor apart from the object on
    // it, so both can be picked.
    if (IsMoving() || ContainsPickAt(info.Layer, info.Origin)) return false;
    _picks.push_back({{info.TileObjectId, info.Origin, info.Size, info.IsFlipped, info.Layer}, std::move(saveData)});
    return true;
}

bool TownMultiSelectionSession::ContainsPickAt(TileObjectLayer layer, Vec3Int cell) const {
    return std::ranges::any_of(_picks, [&](const Pick& pick) {
        return pick.Layer == layer && FootprintContains(pick.OriginCell, pick.Footprint, cell);
    });
}

bool TownMultiSelectionSession::BeginMove() {
    if (!IsMoving() && !_picks.empty()) {
        // The layout holds copies of the picks without their save records, so it has to be rebuilt
        // when the picks' cells change.
        _layout.emplace(std::vector<TileObjectGroupMember>(_picks.begin(), _picks.end()));
        _isValid = true;
    }
    return IsMoving();
}

void TownMultiSelectionSession::CancelMove() {
    _layout.reset();
    _delta = Vec3Int(0);
    _isValid = false;
}

void TownMultiSelectionSession::MoveTo(Vec3Int delta) {
    if (!_layout) return;
    // Clamped before the comparison, so dragging on past the edge gives the same delta and costs
    // no new check.
    delta = _layout->ClampDelta(delta, _placementSystem->GroundCellBounds());
    if (std::exchange(_delta, delta) != delta) RefreshValidity();
}

void TownMultiSelectionSession::RefreshValidity() {
    _isValid = _layout && _layout->IsPlaceable(_delta, [this](TileObjectLayer layer, Vec3Int cell) {
        return _placementSystem->CanOccupyCellNow(layer, cell);
    });
}

std::vector<LayerCell> TownMultiSelectionSession::GetShownCells() const {
    std::vector<LayerCell> cells;
    for (const Pick& pick : _picks) {
        ForEachFootprintCell(pick.OriginCell + _delta, pick.Footprint,
                             [&](Vec3Int cell) { cells.push_back({pick.Layer, cell}); });
    }
    return cells;
}

bool TownMultiSelectionSession::OwnsConfirmedCell(TileObjectLayer layer, Vec3Int cell) const {
    return _layout ? _layout->OwnsCell(layer, cell) : ContainsPickAt(layer, cell);
}

/// With no colour of its own the request takes the saved one, so paint survives the move.
TilePlacementRequest TownMultiSelectionSession::RequestFor(const Pick& pick, Vec3Int delta) {
    return {pick.TileObjectId, pick.OriginCell + delta, pick.IsFlipped, pick.SaveData ? pick.SaveData->InstanceId : "",
            std::nullopt};
}

bool TownMultiSelectionSession::TryCommit() {
    if (!IsMoving()) return false;
    if (!HasPendingMove()) return true;
    // The stored validity dates from the last refresh, so it is worked out again against the town
    // as it is now.
    RefreshValidity();
    if (!_isValid) return false;

    // All are lifted first, since one may be going where another stands.
    std::vector<TilePlacementRequest> requests;
    for (const Pick& pick : _picks) {
        if (!_placementSystem->TryRemoveAtCell(pick.OriginCell, pick.Layer, false)) {
            Log::Error(
                "[TownMultiSelectionSession] 묶음 이동 실패 — 출발 자리의 배치를 찾지 못했습니다. tileObjectId={}, "
                "from=({},{})",
                pick.TileObjectId, pick.OriginCell.x, pick.OriginCell.y);
            // If the third of five picks is not found, `requests` holds two: those two are put
            // back, and the rest were never lifted.
            Restore(requests.size());
            return false;
        }
        requests.push_back(RequestFor(pick, _delta));
    }
    if (!_placementSystem->TryPlaceBatch(requests, false)) {
        Log::Error("[TownMultiSelectionSession] 묶음 이동 실패 — 새 자리에 배치할 수 없어 출발 자리로 되돌립니다.");
        Restore(requests.size());
        return false;
    }
    ApplyCommit();
    return true;
}

// Origins change only in `ApplyCommit`, so a request with no delta still names the cell a pick was
// lifted from. The move goes on afterwards, from zero.
void TownMultiSelectionSession::Restore(size_t liftedCount) {
    for (const Pick& pick : Picks().first(liftedCount)) {
        _placementSystem->TryPlace(RequestFor(pick, Vec3Int(0)), {.RebuildNavMesh = false});
    }
    _delta = Vec3Int(0);
    RefreshValidity();
}

void TownMultiSelectionSession::ApplyCommit() {
    for (Pick& pick : _picks) {
        // A pick at (4,2) moved by (3,-1) now starts from (7,1).
        pick.OriginCell += _delta;
        if (!pick.SaveData) continue;
        pick.SaveData->CellX = pick.OriginCell.x;
        pick.SaveData->CellY = pick.OriginCell.y;
    }
    // `BeginMove` does nothing while a layout exists, so the old one is dropped first. This also
    // zeroes `_delta`, which the loop above still needed.
    CancelMove();
    BeginMove();
    if (PlayerSaveData* save = FindCurrentSave()) save->MarkDirty();
}

}  // namespace qm
