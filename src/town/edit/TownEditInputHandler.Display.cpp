/*
 * Redraws everything the town editor shows about its current state: tinted cells, faded objects,
 * focus and the buttons in the world. `ApplyEditModeVisualState` runs all the steps, and each
 * builds its part anew from the group, the package session or the single selection, or clears it
 * when its subject is gone. Where cells are painted, a group comes before a package, and a package
 * before a resting selection. Placements are looked up by the origin they are recorded under,
 * while the selection's cells and buttons follow the displayed origin.
 */
#include <utility>
#include <vector>

#include "core/Log.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/edit/display/TileObjectEditCell.h"
#include "town/edit/display/TownEditOverlay.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {
namespace {

using Mark = TownEditOverlay::Mark;

constexpr std::string_view EditCellPrefabName = "TileObjectEditCell";
constexpr std::string_view PackageEditCellPrefabName = "TileObjectPackageEditCell";

/// Tints what is not painted yet of every placement on the layer but the player's own.
template <class IsOwn>
void PaintOccupiedCells(TownEditOverlay& overlay, const TownPlacementSystem& placement, TileObjectLayer layer,
                        IsOwn isOwn) {
    for (const PlacedTileInfo& info : placement.GetPlacedTileInfos()) {
        // The test is on the origin, so a placement is skipped or tinted as a whole.
        if (info.Layer != layer || isOwn(info.Origin)) continue;
        ForEachFootprintCell(info.Origin, info.Size, [&](Vec3Int cell) { overlay.Paint(cell, Mark::Occupied); });
    }
}

}  // namespace

void TownEditInputHandler::ApplyEditModeVisualState() {
    // Comes first because the install button below depends on whether the package is valid.
    if (_packageSession) _packageSession->RefreshValidity();
    RefreshHighlight();
    RefreshGhosts();
    RefreshWorldUi();
    // Comes last because it can raise `OnSelectedTileObjectChanged`; listeners then find cells,
    // ghosts and buttons already redrawn.
    RefreshSelectionFocus();
}

// Cells.

void TownEditInputHandler::RefreshHighlight() {
    _overlay->ClearHighlight();
    if (_multiSelection) {
        PaintGroup();
    } else if (_packageSession && !IsDragging(_selectionPress) && !IsInConflict()) {
        // A package gives way to the single selection while that is being dragged or is in
        // conflict, so that the player sees where the object fits.
        PaintPackage();
    } else if (_selection) {
        PaintSelection();
    }
}

void TownEditInputHandler::PaintSelection() {
    const SelectedObject& selection = *_selection;
    ForEachFootprintCell(selection.DisplayedOrigin, selection.Footprint(), [&](Vec3Int cell) {
        // The placement system still has the object at `OriginCell`. If it covers x 4 and 5 there
        // and is shown one cell to the right, it overlaps itself at 5; ignoring its own origin
        // keeps that cell from counting as blocked.
        const bool fits = _placementSystem->CanOccupyCellIgnoringOrigin(selection.Layer, cell, selection.OriginCell);
        _overlay->Paint(cell, fits ? Mark::Fits : Mark::Blocked);
    });
    // Has to follow the loop above: it fills only unpainted cells, so painting it first would hide
    // the marks of the selection.
    PaintOccupiedCells(*_overlay, *_placementSystem, selection.Layer,
                       [&](Vec3Int origin) { return origin == selection.OriginCell; });
}

void TownEditInputHandler::PaintGroup() {
    const TownMultiSelectionSession& group = *_multiSelection;
    for (const auto& [layer, cell] : group.GetShownCells()) {
        // The members move together, so a cell that any of them holds now is free for the others.
        const bool fits = group.OwnsConfirmedCell(layer, cell) || _placementSystem->CanOccupyCellNow(layer, cell);
        _overlay->Paint(cell, fits ? Mark::Grouped : Mark::Blocked);
    }
    // A group at rest shows just its own cells; the other placements are tinted only during a
    // move.
    if (!group.IsMoving()) return;
    PaintOccupiedCells(*_overlay, *_placementSystem, _activeEditLayer,
                       [&](Vec3Int origin) { return group.OwnsConfirmedCell(_activeEditLayer, origin); });
}

// Each cell is checked on its own layer, as a package can span several. No origin is ignored here,
// unlike for a selection.
void TownEditInputHandler::PaintPackage() {
    for (const auto& [layer, cell] : _packageSession->OccupiedCells()) {
        _overlay->Paint(cell, _placementSystem->CanOccupyCellNow(layer, cell) ? Mark::Fits : Mark::Blocked);
    }
}

// Objects.

void TownEditInputHandler::RefreshGhosts() {
    // `IsInConflict` must imply a selection, which is read here without a check.
    if (IsInConflict()) {
        _visualSystem->BeginGhost(_selection->Layer, _selection->OriginCell);
    } else {
        _visualSystem->EndGhost();
    }
    // Outside edit mode no layer is dimmed as inactive.
    const auto kind = _isEditMode ? TownTileGhostKind::InactiveEditLayer : TownTileGhostKind::None;
    _visualSystem->SetGhost(kind, _activeEditLayer, FindBlockingObjects());
}

/// Those under a group or under a selection in conflict, which fade to let the red cells show.
std::vector<LayerCell> TownEditInputHandler::FindBlockingObjects() const {
    // An object under several of the shown cells is listed once for each of them.
    std::vector<LayerCell> blockers;
    if (_multiSelection) {
        for (const auto& [layer, cell] : _multiSelection->GetShownCells()) {
            const auto info = _placementSystem->TryGetPlacedTileInfo(cell, layer);
            // The origin is stored rather than the cell that was hit, so the entry names the whole
            // object. Members of the group are left out, as they still occupy their confirmed
            // cells.
            if (info && !_multiSelection->OwnsConfirmedCell(layer, cell)) blockers.push_back({layer, info->Origin});
        }
    } else if (IsInConflict()) {
        ForEachFootprintCell(_selection->DisplayedOrigin, _selection->Footprint(), [&](Vec3Int cell) {
            const auto info = _placementSystem->TryGetPlacedTileInfo(cell, _selection->Layer);
            // A selection moved by less than its own size meets its old cells, and must not be
            // listed as its own blocker.
            if (info && info->Origin != _selection->OriginCell) blockers.push_back({info->Layer, info->Origin});
        });
    }
    return blockers;
}

void TownEditInputHandler::RefreshSelectionFocus() {
    // This is 0 for a group, so a group takes its focus from the picks while listeners are told
    // that no single object is selected.
    const int focusedId = SelectedTileObjectId();
    std::vector<LayerCell> focused;
    if (_multiSelection) {
        for (const auto& pick : _multiSelection->Picks()) focused.push_back({pick.Layer, pick.OriginCell});
    } else if (focusedId != 0) {
        focused.push_back({_selection->Layer, _selection->OriginCell});
    }
    _visualSystem->SetSelectionFocus(!focused.empty(), focused);
    // The new id is stored before the event is raised, so a listener that causes another refresh
    // does not set it off again. Going from 12 to 0 raises 0; going from one object with id 12 to
    // another with the same id raises nothing.
    if (std::exchange(_notifiedSelectedTileObjectId, focusedId) != focusedId)
        OnSelectedTileObjectChanged.Raise(focusedId);
}

// Buttons.

void TownEditInputHandler::RefreshWorldUi() {
    RefreshSelectionWorldUi();
    RefreshMultiSelectWorldUi();
    RefreshPackageWorldUi();
}

// The object is centred on its current footprint, while the offset moves the buttons back to the
// centre of the unflipped one. Equal footprints, as passed for a group, give an offset of zero.
void TownEditInputHandler::PlaceActionRow(TileObjectEditCell& row, Vec3Int origin, Vec2Int footprint,
                                          Vec2Int unflippedFootprint) const {
    const Vec3 center = _tilemapSystem->GetFootprintCenterWorld(origin, footprint);
    row.Object().SetPosition(center);
    row.SetSizeByFootprint(footprint, _tilemapSystem->XStep(), _tilemapSystem->YStep());
    // The flip button stays under the finger that has just pressed it.
    row.SetActionRowWorldOffset(_tilemapSystem->GetFootprintCenterWorld(origin, unflippedFootprint) - center);
}

void TownEditInputHandler::RefreshSelectionWorldUi() {
    if (!_selection) return _selectionWorldUi.Clear();
    const auto row = _selectionWorldUi.Ensure(_worldUiSpawner, EditCellPrefabName);
    if (!row) return;
    row->OnFlipClicked.Subscribe(this, &TownEditInputHandler::FlipSelected);
    row->OnConfirmClicked.Subscribe(this, &TownEditInputHandler::HandleSelectionWorldUiConfirmClicked);
    row->OnCancelClicked.Subscribe(this, &TownEditInputHandler::HandleSelectionWorldUiCancelClicked);
    PlaceActionRow(*row, _selection->DisplayedOrigin, _selection->Footprint(), _selection->Footprint(false));
    // The top of the picture, if there is one, keeps the buttons from covering an object taller
    // than its footprint.
    const auto picture = _visualSystem->PictureBoundsOf({_selection->Layer, _selection->OriginCell});
    row->KeepActionRowAbove(picture ? std::optional(picture->Max.y) : std::nullopt);

    // During a drag the buttons keep their visibility rules but cannot be pressed.
    const bool isAtRest = !IsDragging(_selectionPress);
    // Compared with the last confirmed place. With that at (3, 2) and the object shown at (5, 2),
    // both confirm and cancel are offered; dragged back to (3, 2), it has nothing to confirm
    // unless it is a first install.
    const bool hasMoved = _selection->DisplayedOrigin != _selection->ConfirmedOriginCell;
    const bool isFirstInstall = IsPurchaseFirstInstallSelected();
    row->SetFlipButton({.IsVisible = true, .IsInteractable = isAtRest});
    // A first install can be confirmed without being moved, but never offers cancel. In conflict
    // both buttons are hidden.
    row->SetConfirmButton({.IsVisible = !IsInConflict() && (hasMoved || isFirstInstall), .IsInteractable = isAtRest});
    row->SetCancelButton({.IsVisible = !IsInConflict() && hasMoved && !isFirstInstall,
                          .IsInteractable = isAtRest && CanRollbackPendingMove()});
}

void TownEditInputHandler::RefreshMultiSelectWorldUi() {
    if (!_multiSelection || !_multiSelection->IsMoving()) return _multiSelectWorldUi.Clear();
    const auto row = _multiSelectWorldUi.Ensure(_worldUiSpawner, EditCellPrefabName);
    if (!row) return;
    row->OnConfirmClicked.Subscribe(this, &TownEditInputHandler::HandleMultiSelectWorldUiConfirmClicked);
    row->OnCancelClicked.Subscribe(this, &TownEditInputHandler::HandleMultiSelectWorldUiCancelClicked);
    // The buttons sit at the object picked last, so a moving group must have at least one pick.
    // Picked at (4, 1) and moved by (2, 0), it has them at (6, 1).
    const auto& last = _multiSelection->Picks().back();
    PlaceActionRow(*row, last.OriginCell + _multiSelection->Delta(), last.Footprint, last.Footprint);

    const bool isAtRest = !IsDragging(_groupPress);
    // The prefab is shared with the single selection, so the flip button has to be hidden here.
    row->SetFlipButton({.IsVisible = false});
    // Stays visible but disabled while the group does not fit, whereas a single selection in
    // conflict hides it. Cancel does not depend on the fit, so a move can be taken back from a
    // blocked spot.
    row->SetConfirmButton({.IsVisible = true, .IsInteractable = isAtRest && _multiSelection->IsValid()});
    row->SetCancelButton({.IsVisible = true, .IsInteractable = isAtRest});
}

void TownEditInputHandler::RefreshPackageWorldUi() {
    if (!_packageSession) return _packageWorldUi.Clear();
    const auto button = _packageWorldUi.Ensure(_worldUiSpawner, PackageEditCellPrefabName);
    if (!button) {
        return Log::Error(
            "[TownEditInputHandler] 월드 UI 프리팹 '{}'을 스폰하지 못했습니다 — TownEditWorldUISpawner 등록을 "
            "확인하세요.",
            PackageEditCellPrefabName);
    }
    button->OnInstallClicked.Subscribe(this, &TownEditInputHandler::HandlePackageInstallClicked);
    button->Object().SetPosition(_packageSession->GetWorldUiAnchor());
    // Installing waits until the package fits and is no longer being dragged.
    button->SetInstallInteractable(_packageSession->IsValid() && !IsDragging(_packagePress));
}

}  // namespace qm
