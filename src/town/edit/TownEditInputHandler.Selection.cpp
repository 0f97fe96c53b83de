/*
 * Selects one placed object, carries it through drag, flip, confirm and cancel, and auto-places a
 * bought object. The selection keeps three cells: where it is drawn, where it stands in the
 * placement data, and where it was last confirmed. A drag moves the first, letting go moves the
 * second by a lift and a put-down, and confirming moves the third. When a spot does not fit, the
 * selection goes into conflict and _placementBaseline keeps the flip to return to. Settling works
 * back from the drawn cell to the confirmed one, so a confirm must be recorded before the
 * selection is cleared.
 */
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "framework/core/SceneServices.h"
#include "logic/items/PendingRewardProcessor.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/visuals/TownObjectVisualSystem.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldParticleSystem.h"

namespace qm {
namespace {

// Passed as the origin to ignore, it matches no object, so the cells the selection itself stands
// on count as taken.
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
        // Objects that may not be cleared count as empty, so the search goes past them.
        return info && TownPlacementSystem::IsClearablePlacement(info->TileObjectId) ? info : std::nullopt;
    };
    // The exact cell comes first, so a tap on one object is not given to a neighbour within the
    // padding.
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
    // Matched by object id and the x and y of the origin; the layer is not compared. Without a
    // save or a match the result is null, and the selection then works without a record.
    const auto found = std::ranges::find_if(save->PlacedTiles(), [&](const auto& record) {
        return record->TileObjectId == info.TileObjectId &&
               Vec2Int(record->CellX, record->CellY) == Vec2Int(info.Origin);
    });
    return found == save->PlacedTiles().end() ? nullptr : *found;
}

bool TownEditInputHandler::TrySelectAtCell(Vec3Int cell) {
    const auto info = TryResolveSelectableInfoAtCell(cell);
    if (!info) return false;
    // All three cells start equal, so a new selection has no pending move. It overwrites the old
    // one without settling it, while a miss above leaves the old one in place.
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
    // The flip comes back before the redraw, which draws with it, and the picture returns to the
    // standing cell before the rollback takes the object on to the confirmed one.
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
        // A second finger that lands on the object during a drag takes the drag over.
        const bool wasDragging = IsDragging(_selectionPress);
        _selectionPress = press;
        // Keeps the grabbed cell under the finger: drawn at (4,4) and pressed at (5,4), the offset
        // is (-1,0), so a finger at (8,4) puts the origin at (7,4).
        _selectionPress->DragOffset = _selection->DisplayedOrigin - press.Cell;
        _selectionPress->IsDragging = wasDragging;
        ArmMultiSelectHold(press);
    } else if (IsInConflict()) {
        // In conflict the press only waits; lifting the finger without a slide takes the changes
        // back. With a pending move and no conflict, a press elsewhere does nothing, and the move
        // waits for confirm or cancel.
        _conflictCancelPress = press;
    } else if (!_selection->HasPendingMove()) {
        ClearSelection();
        ApplyEditModeVisualState();
    }
}

bool TownEditInputHandler::IsCellOnSelectedObject(Vec3Int cell) const {
    // Widened by the padding on every side: with a padding of 1, a 2 by 1 object drawn at (10,10)
    // answers from (9,9) to (12,11). It goes by the drawn cell, not the standing one, so an object
    // in conflict is grabbed where it is seen.
    return FootprintContains(_selection->DisplayedOrigin - Vec3Int(SelectionPadding, SelectionPadding, 0),
                             _selection->Footprint() + 2 * SelectionPadding, cell);
}

// Moving and flipping.

bool TownEditInputHandler::CanPlaceSelection(Vec3Int origin, bool isFlipped) const {
    // Its own cells are ignored, or an object could not move by less than its size.
    return _placementSystem->CanPlaceIgnoringOrigin(_selection->Layer, origin, _selection->Footprint(isFlipped),
                                                    _selection->OriginCell);
}

void TownEditInputHandler::ShowSelectionAt(Vec3Int origin) {
    // Changes the picture only; placement and save data stay as they were.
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
    // The released cell is taken if it fits, otherwise the nearest free one. If none is found or
    // the placement is refused, the object is only drawn there and goes into conflict, while its
    // data keeps the old cell.
    const auto target = CanPlaceSelection(released, _selection->IsFlipped) ? released : TryFindNearestValidOrigin();
    if (target && TryCommitMove(*target)) {
        EnterSelectionMode();
    } else {
        ShowSelectionAt(target.value_or(released));
        EnterAdvancedConflictMode();
        ApplyEditModeVisualState();
    }
    BringSelectionClearOfPanels();
}

namespace {

/// How far a box on the screen must move to lie whole within `view` and clear of every one of `covers`: past each that
/// it overlaps the shortest way out, so a piece under the bottom bar rises above it and one under a side button steps
/// aside, and in from an edge that cuts it.
Vec2 ShiftIntoFreeView(Rect box, const Rect& view, std::span<const Rect> covers) {
    Vec2 shift(0);
    const auto move = [&](Vec2 step) {
        box = {box.Min + step, box.Max + step};
        shift += step;
    };
    // A few rounds, since a step out from under one panel may lead under another.
    for (int round = 0; round < 4; ++round) {
        bool isClear = true;
        for (const Rect& cover : covers) {
            if (!cover.Overlaps(box)) continue;
            isClear = false;
            // The ways are two along x, then two along y. A box from (0,80) to (40,120) and a
            // cover from (0,100) to (200,200) give 200, -40, 120 and -20, so the box moves 20 back
            // along y.
            const Vec2 ways[] = {{cover.Max.x - box.Min.x, 0},
                                 {cover.Min.x - box.Max.x, 0},
                                 {0, cover.Max.y - box.Min.y},
                                 {0, cover.Min.y - box.Max.y}};
            move(*std::ranges::min_element(ways, {}, [](Vec2 way) { return glm::length(way); }));
        }
        for (const int axis : {0, 1}) {
            Vec2 step(0);
            // Positive pushes in from the low edge, negative from the high one: in a view of 0 to
            // 100, a box from 90 to 130 gets -30.
            step[axis] = std::max(0.f, view.Min[axis] - box.Min[axis]) - std::max(0.f, box.Max[axis] - view.Max[axis]);
            if (step != Vec2(0)) isClear = false;
            move(step);
        }
        // With no free place large enough the rounds run out, and the shift reached by then is
        // returned.
        if (isClear) break;
    }
    return shift;
}

}  // namespace

/// A piece put down under the screen's title, its bar or another of its panels, or slipped aside past the screen's
/// edge, would stand there half hidden: the town moves just far enough for the whole piece to show in the view that
/// they leave free.
void TownEditInputHandler::BringSelectionClearOfPanels() {
    const Handle<Camera> camera = _townCameraController ? _townCameraController->TargetCamera() : nullptr;
    if (!_selection || !camera) return;
    const auto picture = _visualSystem->PictureBoundsOf({_selection->Layer, _selection->OriginCell});
    if (!picture) return;
    const Vec2 a = camera->WorldToScreenPoint(picture->Min), b = camera->WorldToScreenPoint(picture->Max);
    const Rect drawn{glm::min(a, b), glm::max(a, b)};
    const std::vector<Rect> covers = HudCover::KeptClearRects();
    const Vec2 shift = ShiftIntoFreeView(drawn, Rect{Vec2(0), Vec2(Screen::Size())}, covers);
    if (shift == Vec2(0)) return;
    // The piece goes one way on the screen as the camera goes the other.
    const Vec2 middle = drawn.Center();
    _townCameraController->ApplyExternalPan(camera->ScreenToWorldPoint(middle) -
                                            camera->ScreenToWorldPoint(middle + shift));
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
    // Leaves the object out of the placement data, so TryPutDownSelection has to follow at once.
    return _placementSystem->TryRemoveAtCell(_selection->OriginCell, _selection->Layer, false);
}

/// Places the lifted selection and saves that. Refused, it goes back as it stood, so the town never loses it.
bool TownEditInputHandler::TryPutDownSelection(Vec3Int origin, bool isFlipped) {
    SelectedObject& selection = *_selection;
    const auto place = [&](Vec3Int at, bool flipped) {
        // The instance id goes along, so the object placed again is still the one its save record
        // names.
        const std::string instanceId = selection.SaveData ? selection.SaveData->InstanceId : "";
        return _placementSystem->TryPlaceByIndex(selection.TileObjectId, at, flipped, true, instanceId);
    };
    if (!place(origin, isFlipped)) {
        // In conflict IsFlipped may already hold the flip being tried, while the baseline holds
        // the one it stood with.
        place(selection.OriginCell, _placementBaseline ? _placementBaseline->IsFlipped : selection.IsFlipped);
        return false;
    }
    // ConfirmedOriginCell is left alone, so the move can still be rolled back.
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
    // Comes before the flip is changed, since it saves the present one as the baseline.
    EnterAdvancedConflictMode();
    _selection->IsFlipped = isFlipped;
    ShowSelectionAt(_selection->OriginCell);
    ApplyEditModeVisualState();
}

void TownEditInputHandler::EnterAdvancedConflictMode() {
    // A baseline already saved is kept, or a second refusal would save the tried flip in its
    // place.
    if (!IsInConflict()) _placementBaseline = {_selection->IsFlipped};
}

// Confirming and cancelling.

bool TownEditInputHandler::CanRollbackPendingMove() const {
    // Asked each time, since the confirmed cell may have been taken after the object left it.
    return CanPlaceSelection(_selection->ConfirmedOriginCell, _selection->IsFlipped);
}

void TownEditInputHandler::RollbackPendingMoveIfNeeded() {
    if (!_selection->HasPendingMove()) return;
    const int id = _selection->TileObjectId;
    const Vec3Int from = _selection->OriginCell;
    const Vec3Int to = _selection->ConfirmedOriginCell;
    // Checked before lifting, so a blocked way back removes nothing. Only the cell is rolled back;
    // a flip already saved stays.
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
    // Recorded before closing or clearing, since both settle the selection and would roll the move
    // back.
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
    // A first install has no earlier place of the player's choosing to go back to, so cancel
    // ignores it.
    if (!_selection || IsInConflict() || IsDragging(_selectionPress) || IsPurchaseFirstInstallSelected()) return;
    RollbackPendingMoveIfNeeded();
    ApplyEditModeVisualState();
}

// A bought object's first install.

bool TownEditInputHandler::IsPurchaseFirstInstallSelected() const {
    // The stored id is an optional, and an empty one equals no string, so without a first install
    // this is false.
    return _selection && _selection->SaveData && _selection->SaveData->InstanceId == _purchaseFirstInstallInstanceId;
}

bool TownEditInputHandler::TryAutoPlaceAndSelectFromPending(int tileObjectId) {
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    if (!row || !CanEnterEditMode()) return false;
    // Unconfirmed changes are taken back before the search for a place. The selection itself is
    // cleared only once the new object stands, so a failed search keeps it.
    SettleSelection();
    EndMultiSelection();
    ApplyEditModeVisualState();

    const auto pending = PendingRewardProcessor::FindPending(GameItemType::TileObject, tileObjectId);
    const auto origin =
        _placementSystem->TryAutoPlaceInSight(tileObjectId, pending ? pending->PaletteId : PaintPaletteIds::Grayscale);
    if (!origin) return false;
    // Completed only after the placement, so with no room the reward stays pending.
    if (pending) PendingRewardProcessor::MarkCompleted(pending);
    TownWorldParticleSystem::FindOrCreateInstance()->PlayFirework(_placementSystem->CellToWorld(*origin));
    const bool isObject = row->Layer == TileObjectLayer::Object;

    ClearSelection();
    _activeEditLayer = row->Layer;
    // Asked first, or the search round the cell would select a neighbour of an object that cannot be moved.
    if (!TownPlacementSystem::IsClearablePlacement(tileObjectId) || !TrySelectAtCell(*origin)) {
        if (isObject) _placementSystem->TryAssignPlacedTileObjectToAvailableCat(*origin);
        ApplyEditModeVisualState();
        // False here tells only that nothing was selected: the object stands, and a pending reward
        // found for it is completed.
        return false;
    }
    if (_selection->SaveData) _purchaseFirstInstallInstanceId = _selection->SaveData->InstanceId;
    // While it is being placed no cat takes it, so that none sits on the piece under the player's finger.
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    _firstInstallObject = isObject && registry ? registry->TryGetTileObjectControllerByOrigin(*origin) : nullptr;
    // The ban lasts until ExitEditMode, which lifts it through the kept handle.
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
