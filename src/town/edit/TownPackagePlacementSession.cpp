/*
 * Finds a starting place for a theme, moves its preview over the ground and installs its members
 * together. `TryCreate` builds the blueprint and searches for an anchor before any session exists,
 * so a failure returns only its reason. After that `SetAnchor` keeps the anchor, the occupied
 * cells and the validity in step, both at the start and through `MoveTo`. `TryCommit` checks the
 * cells once more, places the batch, writes the save records and only then completes the pending
 * reward.
 */
#include "town/edit/TownPackagePlacementSession.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/PendingRewardProcessor.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSaveWriter.h"
#include "town/placement/TownPlacementSystem.h"

namespace qm {

TownPackagePlacementSession::StartResult TownPackagePlacementSession::TryCreate(
    int themeIndex, PendingReward pendingRecord, Handle<TownPlacementSystem> placementSystem,
    Handle<TownTilemapSystem> tilemapSystem, Vec3Int cameraCenterCell) {
    auto blueprint = ThemePackagePlacementLogic::TryBuildBlueprint(themeIndex);
    if (!blueprint) return {nullptr, StartFailure::NoBlueprint};

    const auto candidates =
        ThemePackagePlacementLogic::BuildAnchorCandidates(placementSystem->GroundCellBounds(), cameraCenterCell);
    const auto isFree = [&](TileObjectLayer layer, Vec3Int cell) {
        return placementSystem->CanOccupyCellNow(layer, cell);
    };
    // This test lets the search settle for an anchor that is not free yet. The session then starts
    // with `IsValid` false, since validity asks for cells that can be occupied now.
    const auto isClearable = [&](TileObjectLayer layer, Vec3Int cell) {
        return placementSystem->CanOccupyCellIfClearable(layer, cell);
    };
    const auto anchor =
        ThemePackagePlacementLogic::SearchAnchors(*blueprint, candidates, isFree, isClearable).TryGetStartAnchor();
    if (!anchor) return {nullptr, StartFailure::NoSpace};

    // The constructor is private, out of reach for `std::make_unique`.
    std::unique_ptr<TownPackagePlacementSession> session(new TownPackagePlacementSession());
    session->_blueprint = std::move(*blueprint);
    session->_pendingRecord = std::move(pendingRecord);
    session->_placementSystem = std::move(placementSystem);
    session->_tilemapSystem = std::move(tilemapSystem);
    // `MoveTo` would not do here: an anchor equal to the zero cell would count as no change and
    // leave the occupied cells empty. The placement system must already be set, because the
    // validity is read from it.
    session->SetAnchor(*anchor);
    return {std::move(session), StartFailure::None};
}

void TownPackagePlacementSession::ShowPreview() {
    _preview.Show(_blueprint, _anchorCell, *_tilemapSystem, PackageChromaPaletteId);
}

void TownPackagePlacementSession::MoveTo(Vec3Int anchorCell) {
    anchorCell =
        ThemePackagePlacementLogic::ClampAnchorToBounds(_blueprint, anchorCell, _placementSystem->GroundCellBounds());
    // This return also skips the validity check, so when the town changes under a resting theme,
    // `RefreshValidity` has to be called.
    if (anchorCell == _anchorCell) return;
    SetAnchor(anchorCell);
    _preview.MoveTo(_blueprint, _anchorCell, *_tilemapSystem);
}

void TownPackagePlacementSession::SetAnchor(Vec3Int anchorCell) {
    _anchorCell = anchorCell;
    _occupiedCells = _blueprint.GetOccupiedCells(anchorCell);
    RefreshValidity();
}

void TownPackagePlacementSession::RefreshValidity() {
    _isValid = std::ranges::all_of(
        _occupiedCells, [this](const LayerCell& at) { return _placementSystem->CanOccupyCellNow(at.Layer, at.Cell); });
}

bool TownPackagePlacementSession::ContainsCell(Vec3Int cell) const {
    return std::ranges::count(_occupiedCells, cell, &LayerCell::Cell) > 0;
}

Vec3 TownPackagePlacementSession::GetCenterWorld() const {
    return _tilemapSystem->GetFootprintCenterWorld(_anchorCell, _blueprint.Size);
}

Vec3 TownPackagePlacementSession::GetWorldUiAnchor() const {
    // Both of the grid's axes run up the screen.
    return _placementSystem->CellToWorld(_anchorCell);
}

bool TownPackagePlacementSession::TryCommit() {
    RefreshValidity();
    if (!_isValid) return false;
    // Looked up before anything is placed, so that without a save the town stays as it was.
    PlayerSaveData* save = FindCurrentSave();
    if (!save) {
        Log::Error("[TownPackagePlacementSession] 설치 실패 — PlayerData가 없습니다.");
        return false;
    }

    std::vector<TilePlacementRequest> requests;
    for (int index = 0; const ThemePackageMember& member : _blueprint.Members) {
        // The instance id stays empty, because it comes with the save record, which is made after
        // the placing.
        requests.push_back({member.TileObjectId,
                            _blueprint.GetMemberOrigin(index++, _anchorCell),
                            member.IsFlipped,
                            {},
                            PaintColorRef(PackageChromaPaletteId)});
    }
    // A refused batch returns before the preview, the save or the reward is touched.
    if (!_placementSystem->TryPlaceBatch(requests, true)) return false;
    _preview.Clear();

    for (size_t index = 0; const ThemePackageMember& member : _blueprint.Members) {
        // The requests were built in member order, so the same index finds the member's cell.
        const Vec3Int origin = requests[index++].OriginCell;
        const auto record = TownPlacementSaveWriter::AppendPlacement(
            *save, member.TileObjectId, origin, member.IsFlipped, member.Layer, PackageChromaPaletteId);
        // A floor has no controller, and must not be taken for the object that stands on it.
        if (member.Layer != TileObjectLayer::Object) continue;
        _placementSystem->AssignTileInstanceId(member.Layer, origin, record->InstanceId);
        _placementSystem->TryAssignPlacedTileObjectToAvailableCat(origin);
    }
    // A session may hold no pending record, and then there is no reward to complete.
    if (_pendingRecord) PendingRewardProcessor::MarkCompleted(_pendingRecord);
    save->MarkDirty();
    return true;
}

}  // namespace qm
