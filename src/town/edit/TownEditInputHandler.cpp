/*
 * Switches the town's edit mode on and off and turns finger events into edits. A press is given to
 * the package, the group, the selection or a new pick, in that order, and waits in a slot with its
 * pointer id. A move past the threshold can make it a drag that carries or collects, and the
 * release decides what to commit or take back. The camera is locked while a slot holds a drag, so
 * a change to those slots has to be followed by RefreshCameraLock. ExitEditMode also settles
 * whatever is still unconfirmed.
 */
#include "town/edit/TownEditInputHandler.h"

#include "framework/core/SceneServices.h"
#include "town/input/TownInteractionModeController.h"

#include <utility>

#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/display/TownEditOverlay.h"
#include "town/input/TownInteractionModeController.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/scene/TownRenderContext.h"
#include "town/visuals/TownObjectVisualSystem.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(TownEditInputHandler);

void TownEditInputHandler::Bind(Fields& fields) {
    fields.Required("_placementSystem", _placementSystem);
    fields.Required("_visualSystem", _visualSystem);
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Required("_townCameraController", _townCameraController);
    fields.Required("_worldUiSpawner", _worldUiSpawner);
    fields.Required("_overlay", _overlay);
    fields.Value("_dragThreshold", _dragThreshold);
}

void TownEditInputHandler::OnDestroy() {
    // Gives back what was taken from others: the camera's input and the hidden bubbles.
    if (_isCameraInputLockedByDrag && _townCameraController) _townCameraController->SetExternalInputLocked(false);
    if (_isEditMode) WorldBubbleBase::SetAllBubblesVisible(this, true);
    _selectionWorldUi.Clear();
    _multiSelectWorldUi.Clear();
    _packageWorldUi.Clear();
    // Dropped without AbandonPackage, so the reward is neither split nor deferred here.
    _packageSession.reset();
}

// The mode.

bool TownEditInputHandler::CanEnterEditMode() {
    // The edit window on top counts too, so a reward can be placed while editing.
    return TownRenderContext::IsInteractiveContext() &&
           (UIManager::IsTopWindow(WindowIds::Main) || UIManager::IsTopWindow(WindowIds::TownEdit));
}

void TownEditInputHandler::SetEditMode(bool isEditMode) {
    // Returns unless the mode really changes, since EnterSelectionMode calls this for every
    // selection.
    if (std::exchange(_isEditMode, isEditMode) == isEditMode) return;
    WorldBubbleBase::SetAllBubblesVisible(this, !isEditMode);
    _overlay->ShowGrid(isEditMode);
    // The rest of the town, the poop among it, hears of edit mode as of the other modes.
    if (const auto mode = SceneServices::TryGet<IInteractionMode>())
        mode->SetMode(isEditMode ? TownInteractionMode::Edit : TownInteractionMode::Normal);
}

void TownEditInputHandler::EnterEditMode() {
    if (_isEditMode || !CanEnterEditMode()) return;
    SetEditMode(true);
    _activeEditLayer = TileObjectLayer::Object;
    ApplyEditModeVisualState();
}

void TownEditInputHandler::ExitEditMode() {
    if (!_isEditMode) return;
    // The flag falls first, so a call that comes back here during the cleanup returns at once.
    SetEditMode(false);
    _purchaseFirstInstallInstanceId.reset();
    if (const auto placed = std::exchange(_firstInstallObject, nullptr)) placed->SetCatInteractionAllowed(true);
    _activeEditLayer = TileObjectLayer::Object;
    EndMultiSelection();
    // Tries to roll back a move that was not confirmed, so callers that confirm record it before
    // they come here.
    ClearSelection();
    // Last, since whoever hears of the returned objects may start to place one.
    if (_packageSession) AbandonPackage();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::CloseEditModeAndWindow() {
    ExitEditMode();
    if (UIManager::HasInstance()) UIManager::Instance()->PopIfTop(WindowIds::TownEdit).Forget();
}

Task<> TownEditInputHandler::CloseEditModeAndWindowAfterConfirmAsync() {
    // Edit mode ends before the wait; only the window lingers.
    ExitEditMode();
    if (!UIManager::HasInstance()) co_return;
    const auto ui = UIManager::Instance();
    // Closed by a tap in the town, it holds a moment, catching the next tap of the same rhythm: the main screen's
    // bottom bar, under the finger once it has gone, would take it (Done and Friends stand in one place).
    if (const auto window = ui->GetWindowInStack(WindowIds::TownEdit)) {
        window->BeginClosing();
        co_await DelayUnscaled(ConfirmCloseHoldSeconds);
    }
    co_await ui->PopIfTop(WindowIds::TownEdit);
}

bool TownEditInputHandler::TrySetActiveEditLayer(TileObjectLayer layer) {
    if (layer == _activeEditLayer) return true;
    // Refused during a drag of the selection or a conflict. Otherwise the change of layer clears
    // the selection, and a pending move is rolled back if it can be.
    if (IsDragging(_selectionPress) || IsInConflict()) return false;
    EndMultiSelection();
    ClearSelection();
    _activeEditLayer = layer;
    ApplyEditModeVisualState();
    return true;
}

void TownEditInputHandler::CheckMultiSelectAvailability() {
    const bool isAvailable = IsMultiSelectAvailable();
    // Listeners hear only of a change, so this can be called after anything that might matter.
    if (std::exchange(_isNotifiedMultiSelectAvailable, isAvailable) != isAvailable) {
        OnMultiSelectAvailabilityChanged.Raise(isAvailable);
    }
}

bool TownEditInputHandler::TryHandleNonEditTap(Vec3Int cell) {
    if (_isEditMode || !UIManager::IsTopWindow(WindowIds::Main)) return false;
    const auto tapped = _placementSystem->TryGetPlacedTileInfo(cell, TileObjectLayer::Object);
    if (tapped) _visualSystem->TryPlayTapPunch(tapped->Layer, tapped->Origin);
    return tapped.has_value();
}

// Fingers.

void TownEditInputHandler::HandleEditModePointerDown(Vec2 screenPosition, int pointerId, Vec3Int cell,
                                                     Vec3 worldPosition) {
    if (!_isEditMode) return;
    // The last value is how far from its cell's centre the finger landed. Taking it off again
    // during a drag keeps a press near a cell's edge from jumping a cell on a tiny move.
    Press press{pointerId, screenPosition, cell, worldPosition - _tilemapSystem->GetCellCenterWorld(cell)};
    if (_packageSession && _packageSession->ContainsCell(cell)) {
        // Grabbing the package settles the selection first, so the two are not carried together.
        ClearSelection();
        ApplyEditModeVisualState();
        press.DragOffset = _packageSession->AnchorCell() - cell;
        _packagePress = press;
    } else if (_multiSelection) {
        // A second finger is ignored while the first one sweeps.
        if (!_sweepPress) PressWithGroup(press);
    } else if (_selection) {
        PressWithSelection(press);
    } else if (TrySelectAtCell(cell)) {
        // This press does not carry the object yet, so a swipe that happens to start on one still pans the town.
        PunchSelection();
        ArmMultiSelectHold(press);
    }
}

void TownEditInputHandler::HandlePointerMove(Vec2 screenPosition, int pointerId, Vec3Int cell, Vec3 worldPosition) {
    const auto hasMoved = [&](const PressSlot& press) {
        // A drag stays one even when the finger comes back near its press point.
        return IsHeldBy(press, pointerId) && (press->IsDragging || HasLeftPressPoint(*press, screenPosition));
    };
    // For these slots a slide means the finger was not tapping or holding, so they are dropped
    // without effect.
    for (PressSlot* tap : {&_groupSwitchPress, &_holdPress, &_conflictCancelPress}) {
        if (hasMoved(*tap)) tap->reset();
    }
    for (PressSlot* drag : {&_packagePress, &_groupPress, &_sweepPress, &_selectionPress}) {
        if (!hasMoved(*drag)) continue;
        // Entered on the first move of the drag only, when the camera has to stop answering the
        // finger.
        if (!std::exchange((*drag)->IsDragging, true)) {
            RefreshCameraLock();
            ApplyEditModeVisualState();
        }
        return RefreshDragPreviewToCell(cell, worldPosition);
    }
}

void TownEditInputHandler::RefreshDragPreviewToCell(Vec3Int cell, Vec3 worldPosition) {
    const auto carriedTo = [&](const Press& press) {
        // On one axis, with a cell centre at 5.0 and a press at 5.3, a finger at 8.3 counts as
        // 8.0. The offset then turns that cell into the new origin, anchor or group delta.
        return _tilemapSystem->WorldToCell(worldPosition - press.Grip) + press.DragOffset;
    };
    if (IsDragging(_packagePress)) {
        MovePackageTo(carriedTo(*_packagePress));
    } else if (IsDragging(_groupPress)) {
        MoveGroupBy(carriedTo(*_groupPress));
    } else if (_sweepPress) {
        HandleMultiSelectPick(cell);
    } else if (IsDragging(_selectionPress)) {
        UpdateDragPreview(carriedTo(*_selectionPress));
    }
}

void TownEditInputHandler::HandlePointerUp(Vec2, int pointerId) {
    // Kept apart from the chain below, since the finger that arms a hold may sit in a second slot.
    if (IsHeldBy(_holdPress, pointerId)) _holdPress.reset();
    if (IsHeldBy(_packagePress, pointerId)) {
        if (!EndPress(_packagePress)) return;
        ApplyEditModeVisualState();
        WarnIfPackageOverlaps();
    } else if (IsHeldBy(_sweepPress, pointerId)) {
        EndPress(_sweepPress);
        FinalizeMultiSelectCollect();
    } else if (IsHeldBy(_groupSwitchPress, pointerId)) {
        // The cell goes by value, since EndMultiSelection empties this slot on the way.
        SwitchFromGroupToSingleSelection(_groupSwitchPress->Cell);
    } else if (IsHeldBy(_groupPress, pointerId)) {
        if (!EndPress(_groupPress)) return;
        _multiSelection->RefreshValidity();
        ApplyEditModeVisualState();
    } else if (IsHeldBy(_conflictCancelPress, pointerId)) {
        ClearSelection();
        ApplyEditModeVisualState();
    } else if (IsHeldBy(_selectionPress, pointerId)) {
        // A release without a drag leaves the object selected where it stands.
        if (EndPress(_selectionPress)) CommitDrag();
    }
}

bool TownEditInputHandler::IsEditDragActive() const {
    // A sweep counts as soon as its slot is filled, even while the finger rests.
    return IsDragging(_selectionPress) || IsDragging(_packagePress) || IsDragging(_groupPress) || _sweepPress;
}

bool TownEditInputHandler::HasLeftPressPoint(const Press& press, Vec2 screenPosition) const {
    return glm::distance(screenPosition, press.ScreenPosition) >= _dragThreshold;
}

bool TownEditInputHandler::EndPress(PressSlot& press) {
    // Asked before the reset, while the lock is worked out after it.
    const bool wasDrag = IsDragging(press);
    press.reset();
    RefreshCameraLock();
    return wasDrag;
}

// The camera.

void TownEditInputHandler::RefreshCameraLock() {
    const bool isLocked = IsEditDragActive();
    if (std::exchange(_isCameraInputLockedByDrag, isLocked) != isLocked) {
        _townCameraController->SetExternalInputLocked(isLocked);
    }
}

Vec2 TownEditInputHandler::WorldSizeOf(Vec2Int footprint) const {
    // Each side counts as at least 1: with steps 2 long, a footprint of (3,0) gives (6,2).
    return Vec2(glm::length(_tilemapSystem->XStep()), glm::length(_tilemapSystem->YStep())) *
           Vec2(glm::max(footprint, 1));
}

}  // namespace qm
