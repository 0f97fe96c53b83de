#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "framework/core/SceneServices.h"
#include "logic/items/PendingRewardProcessor.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/visuals/TownObjectVisualSystem.h"
#include "town/worldui/TownWorldParticleSystem.h"

namespace qm {
namespace {

constexpr Vec3Int NoOrigin{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 0};
constexpr float FirstInstallCameraPadding = 1.5f;

}  // namespace

Vec2Int TownEditInputHandler::SelectedObject::Footprint(bool isFlipped) const {
    return TownPlacementSystem::TryGetFootprintSize(TileObjectId, isFlipped).value_or(Vec2Int(1));
}

// Selecting.

std::optional<PlacedTileInfo> TownEditInputHandler::TryResolveSelectableInfoAtCell(Vec3Int cell) const {
    const auto selectableAt = [&](Vec3Int at) {
        const auto info = _placementSystem->TryGetPlacedTileInfo(at, _activeEditLayer);
        return info && TownPlacementSystem::IsClearablePlacement(info->TileObjectId) ? info : std::nullopt;
    };
    if (const auto exact = selectableAt(cell)) return exact;

    std::vector<PlacedTileInfo> met;
    std::optional<PlacedTileInfo> nearest;
    int nearestDistance = std::numeric_limits<int>::max();
    for (int dy = -SelectionPadding; dy <= SelectionPadding; ++dy) {
        for (int dx = -SelectionPadding; dx <= SelectionPadding; ++dx) {
            const auto info = selectableAt(cell + Vec3Int(dx, dy, 0));
            if (!info || std::ranges::count(met, *info)) continue;
            met.push_back(*info);
            if (const int distance = dx * dx + dy * dy; distance < nearestDistance) {
                nearestDistance = distance;
                nearest = info;
            }
        }
    }
    return nearest;
}

std::shared_ptr<TownTilePlacementSaveRecord> TownEditInputHandler::FindSaveRecord(const PlacedTileInfo& info) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return nullptr;
    const auto found = std::ranges::find_if(save->PlacedTiles(), [&](const auto& record) {
        return record->TileObjectId == info.TileObjectId &&
               Vec2Int(record->CellX, record->CellY) == Vec2Int(info.Origin);
    });
    return found == save->PlacedTiles().end() ? nullptr : *found;
}

bool TownEditInputHandler::TrySelectAtCell(Vec3Int cell) {
    const auto info = TryResolveSelectableInfoAtCell(cell);
    if (!info) return false;
    _selection = {.TileObjectId = info->TileObjectId,
                  .Layer = info->Layer,
                  .OriginCell = info->Origin,
                  .ConfirmedOriginCell = info->Origin,
                  .DisplayedOrigin = info->Origin,
                  .IsFlipped = info->IsFlipped,
                  .SaveData = FindSaveRecord(*info)};
    EnterSelectionMode();
    return true;
}

void TownEditInputHandler::EnterSelectionMode() {
    SetEditMode(true);
    _placementBaseline.reset();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::PunchSelection() {
    _visualSystem->TryPlayTapPunch(_selection->Layer, _selection->OriginCell);
}

/// Takes back whatever the player has not confirmed: a drag, a conflict, a pending move.
void TownEditInputHandler::SettleSelection() {
    EndPress(_selectionPress);
    _conflictCancelPress.reset();
    if (!_selection) return;
    if (_placementBaseline) _selection->IsFlipped = _placementBaseline->IsFlipped;
    _placementBaseline.reset();
    ShowSelectionAt(_selection->OriginCell);
    RollbackPendingMoveIfNeeded();
}

void TownEditInputHandler::ClearSelection() {
    SettleSelection();
    _selection.reset();
    CheckMultiSelectAvailability();
}

void TownEditInputHandler::PressWithSelection(const Press& press) {
    if (IsCellOnSelectedObject(press.Cell)) {
        const bool wasDragging = IsDragging(_selectionPress);
        _selectionPress = press;
        _selectionPress->DragOffset = _selection->DisplayedOrigin - press.Cell;
        _selectionPress->IsDragging = wasDragging;
        ArmMultiSelectHold(press);
    } else if (IsInConflict()) {
        _conflictCancelPress = press;
    } else if (!_selection->HasPendingMove()) {
        ClearSelection();
        ApplyEditModeVisualState();
    }
}

bool TownEditInputHandler::IsCellOnSelectedObject(Vec3Int cell) const {
    return FootprintContains(_selection->DisplayedOrigin - Vec3Int(SelectionPadding, SelectionPadding, 0),
                             _selection->Footprint() + 2 * SelectionPadding, cell);
}

// Moving and flipping.

bool TownEditInputHandler::CanPlaceSelection(Vec3Int origin, bool isFlipped) const {
    return _placementSystem->CanPlaceIgnoringOrigin(_selection->Layer, origin, _selection->Footprint(isFlipped),
                                                    _selection->OriginCell);
}

void TownEditInputHandler::ShowSelectionAt(Vec3Int origin) {
    _selection->DisplayedOrigin = origin;
    _visualSystem->TryPreviewMove(_selection->Layer, _selection->OriginCell, origin, _selection->IsFlipped);
}

void TownEditInputHandler::UpdateDragPreview(Vec3Int target) {
    target = TilePlacementNearestCellSearch::ClampToBounds(target, _placementSystem->GroundCellBounds());
    if (target == _selection->DisplayedOrigin) return;
    ShowSelectionAt(target);
    ApplyEditModeVisualState();
}

void TownEditInputHandler::CommitDrag() {
    const Vec3Int released = _selection->DisplayedOrigin;
    const auto target = CanPlaceSelection(released, _selection->IsFlipped) ? released : TryFindNearestValidOrigin();
    if (target && TryCommitMove(*target)) return EnterSelectionMode();
    ShowSelectionAt(target.value_or(released));
    EnterAdvancedConflictMode();
    ApplyEditModeVisualState();
}

/// The object's own cells count as taken, so a drop on a blocked spot never looks as if nothing had happened.
std::optional<Vec3Int> TownEditInputHandler::TryFindNearestValidOrigin() const {
    const Vec2Int footprint = _selection->Footprint();
    // Near as the player sees it on the screen, where a cell is twice as wide as it is tall.
    const auto apart = [this](Vec3Int from, Vec3Int to) {
        return glm::distance(Vec2(_tilemapSystem->GetCellCenterWorld(from)),
                             Vec2(_tilemapSystem->GetCellCenterWorld(to)));
    };
    return TilePlacementNearestCellSearch::TryFindNearest(
        _selection->DisplayedOrigin, _placementSystem->GroundCellBounds(),
        [&](Vec3Int cell) {
            return _placementSystem->CanPlaceIgnoringOrigin(_selection->Layer, cell, footprint, NoOrigin);
        },
        apart);
}

bool TownEditInputHandler::TryCommitMove(Vec3Int target) {
    if (target != _selection->OriginCell)
        return TryLiftSelection() && TryPutDownSelection(target, _selection->IsFlipped);
    ShowSelectionAt(target);
    return true;
}

bool TownEditInputHandler::TryLiftSelection() {
    return _placementSystem->TryRemoveAtCell(_selection->OriginCell, _selection->Layer, false);
}

/// Places the lifted selection and saves that. Refused, it goes back as it stood, so the town never loses it.
bool TownEditInputHandler::TryPutDownSelection(Vec3Int origin, bool isFlipped) {
    SelectedObject& selection = *_selection;
    const auto place = [&](Vec3Int at, bool flipped) {
        const std::string instanceId = selection.SaveData ? selection.SaveData->InstanceId : "";
        return _placementSystem->TryPlaceByIndex(selection.TileObjectId, at, flipped, true, instanceId);
    };
    if (!place(origin, isFlipped)) {
        place(selection.OriginCell, _placementBaseline ? _placementBaseline->IsFlipped : selection.IsFlipped);
        return false;
    }
    selection.OriginCell = selection.DisplayedOrigin = origin;
    selection.IsFlipped = isFlipped;
    if (const auto& record = selection.SaveData) {
        record->CellX = origin.x;
        record->CellY = origin.y;
        record->IsFlipped = isFlipped;
        if (PlayerSaveData* save = FindCurrentSave()) save->MarkDirty();
    }
    return true;
}

void TownEditInputHandler::FlipSelected() {
    if (!_selection || IsDragging(_selectionPress)) return;
    const bool isFlipped = !_selection->IsFlipped;
    if (CanPlaceSelection(_selection->OriginCell, isFlipped)) {
        if (TryLiftSelection() && TryPutDownSelection(_selection->OriginCell, isFlipped)) EnterSelectionMode();
        return;
    }
    EnterAdvancedConflictMode();
    _selection->IsFlipped = isFlipped;
    ShowSelectionAt(_selection->OriginCell);
    ApplyEditModeVisualState();
}

void TownEditInputHandler::EnterAdvancedConflictMode() {
    if (!IsInConflict()) _placementBaseline = {_selection->IsFlipped};
}

// Confirming and cancelling.

bool TownEditInputHandler::CanRollbackPendingMove() const {
    return CanPlaceSelection(_selection->ConfirmedOriginCell, _selection->IsFlipped);
}

void TownEditInputHandler::RollbackPendingMoveIfNeeded() {
    if (!_selection->HasPendingMove()) return;
    const int id = _selection->TileObjectId;
    const Vec3Int from = _selection->OriginCell;
    const Vec3Int to = _selection->ConfirmedOriginCell;
    if (!CanRollbackPendingMove()) {
        Log::Warning(
            "[TownEditInputHandler] 이동 취소 불가 — 되돌릴 자리가 비어 있지 않다. tileObjectId={}, from=({},{}), "
            "to=({},{})",
            id, from.x, from.y, to.x, to.y);
    } else if (!TryLiftSelection()) {
        Log::Warning(
            "[TownEditInputHandler] 이동 취소 실패 — 지금 자리의 배치를 찾지 못했다. tileObjectId={}, from=({},{})", id,
            from.x, from.y);
    } else if (!TryPutDownSelection(to, _selection->IsFlipped)) {
        Log::Warning(
            "[TownEditInputHandler] 이동 취소 실패 — 되돌릴 자리에 배치할 수 없어 지금 자리를 유지한다. "
            "tileObjectId={}, to=({},{})",
            id, to.x, to.y);
    }
}

void TownEditInputHandler::HandleSelectionWorldUiConfirmClicked() {
    if (!_selection || IsInConflict() || IsDragging(_selectionPress)) return;
    const bool isFirstInstall = IsPurchaseFirstInstallSelected();
    if (!isFirstInstall && !_selection->HasPendingMove()) return;
    _selection->ConfirmedOriginCell = _selection->OriginCell;
    if (isFirstInstall) {
        const Vec3Int placed = _selection->OriginCell;
        const bool isObject = _selection->Layer == TileObjectLayer::Object;
        CloseEditModeAndWindowAfterConfirmAsync().Forget();
        // A cat is offered it once the player has put it where it stays.
        if (isObject) _placementSystem->TryAssignPlacedTileObjectToAvailableCat(placed);
        return;
    }
    ClearSelection();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::HandleSelectionWorldUiCancelClicked() {
    if (!_selection || IsInConflict() || IsDragging(_selectionPress) || IsPurchaseFirstInstallSelected()) return;
    RollbackPendingMoveIfNeeded();
    ApplyEditModeVisualState();
}

// A bought object's first install.

bool TownEditInputHandler::IsPurchaseFirstInstallSelected() const {
    return _selection && _selection->SaveData && _selection->SaveData->InstanceId == _purchaseFirstInstallInstanceId;
}

bool TownEditInputHandler::TryAutoPlaceAndSelectFromPending(int tileObjectId) {
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    if (!row || !CanEnterEditMode()) return false;
    SettleSelection();
    EndMultiSelection();
    ApplyEditModeVisualState();

    const auto pending = PendingRewardProcessor::FindPending(GameItemType::TileObject, tileObjectId);
    const auto origin =
        _placementSystem->TryAutoPlaceInSight(tileObjectId, pending ? pending->PaletteId : PaintPaletteIds::Grayscale);
    if (!origin) return false;
    if (pending) PendingRewardProcessor::MarkCompleted(pending);
    TownWorldParticleSystem::FindOrCreateInstance()->PlayFirework(_placementSystem->CellToWorld(*origin));
    const bool isObject = row->Layer == TileObjectLayer::Object;

    ClearSelection();
    _activeEditLayer = row->Layer;
    // Asked first, or the search round the cell would select a neighbour of an object that cannot be moved.
    if (!TownPlacementSystem::IsClearablePlacement(tileObjectId) || !TrySelectAtCell(*origin)) {
        if (isObject) _placementSystem->TryAssignPlacedTileObjectToAvailableCat(*origin);
        ApplyEditModeVisualState();
        return false;
    }
    if (_selection->SaveData) _purchaseFirstInstallInstanceId = _selection->SaveData->InstanceId;
    // While it is being placed no cat takes it, so that none sits on the piece under the player's finger.
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    _firstInstallObject = isObject && registry ? registry->TryGetTileObjectControllerByOrigin(*origin) : nullptr;
    if (_firstInstallObject) _firstInstallObject->SetCatInteractionAllowed(false);
    CheckMultiSelectAvailability();
    RefreshWorldUi();
    PunchSelection();

    const Vec2Int footprint = _selection->Footprint();
    _townCameraController->CenterOnWorldArea(_tilemapSystem->GetFootprintCenterWorld(*origin, footprint),
                                             WorldSizeOf(footprint), true, FirstInstallCameraPadding);
    return true;
}

}  // namespace qm
