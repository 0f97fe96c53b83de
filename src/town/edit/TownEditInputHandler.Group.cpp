/*
 * Gathers placed objects into a group under a held finger, then moves that group as one. A press
 * arms a hold, Update fires it once the time is up, and the sweep that follows adds objects the
 * finger passes. Lifting the finger turns a lone pick into a plain selection and tries to turn
 * several into a group to drag, confirm or cancel. Single selection and group give way to each
 * other, and EndMultiSelection clears the group together with its press slots.
 */
#include <utility>

#include "engine/Time.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {

// Collecting: hold a finger on one object, and slide it over the others.

bool TownEditInputHandler::CanFireMultiSelectHold() const {
    // A pending move blocks the hold: firing cancels the group's move or clears the selection, and
    // either would throw away a move the player has not answered yet.
    if (!_isEditMode || IsInConflict() || !IsMultiSelectAvailable() || IsEditDragActive()) return false;
    if (_multiSelection) return _multiSelection->IsMoving() && !_multiSelection->HasPendingMove();
    return !_selection || !_selection->HasPendingMove();
}

void TownEditInputHandler::ArmMultiSelectHold(const Press& press) {
    if (!CanFireMultiSelectHold()) return;
    _holdPress = press;
    _holdStartTime = Time::UnscaledNow();
}

void TownEditInputHandler::Update() {
    if (!_holdPress) return;
    if (!CanFireMultiSelectHold()) {
        _holdPress.reset();
    } else if (Time::UnscaledNow() - _holdStartTime >= MultiSelectHoldSeconds) {
        FireMultiSelectHold();
    }
}

void TownEditInputHandler::FireMultiSelectHold() {
    // Emptied before anything else, so the next Update cannot fire the same hold again, even if
    // collecting does not start.
    const Press hold = *std::exchange(_holdPress, std::nullopt);
    // The same finger may sit in one of these slots too, and HandlePointerUp ends just one slot of
    // its chain, so the other would outlive the finger.
    _selectionPress.reset();
    _groupSwitchPress.reset();
    if (_multiSelection) {
        _multiSelection->CancelMove();
        HandleMultiSelectPick(hold.Cell);
    } else if (!BeginMultiSelectCollectAt(hold.Cell)) {
        return;
    }
    _sweepPress = hold;
    // Counts as a drag at once, so the next pointer move collects without first crossing
    // _dragThreshold.
    _sweepPress->IsDragging = true;
    RefreshCameraLock();
    ApplyEditModeVisualState();
}

bool TownEditInputHandler::BeginMultiSelectCollectAt(Vec3Int cell) {
    if (!(_selection && IsCellOnSelectedObject(cell)) && !TrySelectAtCell(cell)) return false;
    // Copied out, since ClearSelection destroys the selection.
    const Vec3Int firstPick = _selection->OriginCell;
    ClearSelection();
    _multiSelection.emplace(_placementSystem);
    HandleMultiSelectPick(firstPick);
    return true;
}

void TownEditInputHandler::HandleMultiSelectPick(Vec3Int cell) {
    const auto info = TryResolveSelectableInfoAtCell(cell);
    if (!info || _multiSelection->ContainsPickAt(info->Layer, info->Origin)) return;
    if (!_multiSelection->TryAdd(*info, FindSaveRecord(*info))) return;
    _visualSystem->TryPlayTapPunch(info->Layer, info->Origin);
    ApplyEditModeVisualState();
}

void TownEditInputHandler::FinalizeMultiSelectCollect() {
    if (_multiSelection->Count() == 1) {
        const Vec3Int onlyPick = _multiSelection->Picks().front().OriginCell;
        EndMultiSelection();
        TrySelectAtCell(onlyPick);
    } else if (!_multiSelection->BeginMove()) {
        EndMultiSelection();
    }
    ApplyEditModeVisualState();
}

// Moving the group.

void TownEditInputHandler::PressWithGroup(Press press) {
    if (_multiSelection->ContainsCell(press.Cell)) {
        // Keeps finger and group apart by the same amount: with a delta of (2,0) and a press at
        // (5,5) the offset is (-3,-5), so a drag to (6,5) asks for (3,0).
        press.DragOffset = _multiSelection->Delta() - press.Cell;
        _groupPress = press;
    } else if (TryResolveSelectableInfoAtCell(press.Cell)) {
        // A tap selects that object alone, and a hold adds it.
        _groupSwitchPress = press;
        ArmMultiSelectHold(press);
    }
}

void TownEditInputHandler::MoveGroupBy(Vec3Int delta) {
    const Vec3Int before = _multiSelection->Delta();
    _multiSelection->MoveTo(delta);
    if (_multiSelection->Delta() == before) return;
    ApplyGroupPreview();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::ApplyGroupPreview() {
    for (const auto& pick : _multiSelection->Picks()) {
        _visualSystem->TryPreviewMove(pick.Layer, pick.OriginCell, pick.OriginCell + _multiSelection->Delta(),
                                      pick.IsFlipped);
    }
}

void TownEditInputHandler::SwitchFromGroupToSingleSelection(Vec3Int cell) {
    EndMultiSelection();
    if (TrySelectAtCell(cell)) PunchSelection();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::HandleMultiSelectWorldUiConfirmClicked() {
    if (!_multiSelection || !_multiSelection->IsMoving() || IsDragging(_groupPress)) return;
    if (_multiSelection->TryCommit()) {
        EndMultiSelection();
    } else {
        ApplyGroupPreview();
    }
    ApplyEditModeVisualState();
}

void TownEditInputHandler::HandleMultiSelectWorldUiCancelClicked() {
    if (!_multiSelection || !_multiSelection->IsMoving() || IsDragging(_groupPress)) return;
    // Cancel takes two steps: a pending move goes back to zero and the group stays, and the next
    // cancel ends the group.
    if (_multiSelection->HasPendingMove()) return MoveGroupBy(Vec3Int(0));
    EndMultiSelection();
    ApplyEditModeVisualState();
}

void TownEditInputHandler::EndMultiSelection() {
    if (_multiSelection) {
        _multiSelection->CancelMove();
        ApplyGroupPreview();
        _multiSelection.reset();
    }
    // Runs without a group too, dropping a hold armed on a single selection.
    for (PressSlot* press : {&_holdPress, &_sweepPress, &_groupPress, &_groupSwitchPress}) EndPress(*press);
}

}  // namespace qm
