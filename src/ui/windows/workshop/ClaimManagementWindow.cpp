/*
 * Lists the workshop's pending claims, one cell for each, and strikes them off when the window
 * hides. RefreshCells reads the pending ids, drops those whose placement is gone and clones cells
 * for the rest under the scrolling or the fixed root. It also notes the ids it showed, and OnHide
 * removes just those, so a claim that arrives while the window is open stays pending.
 */
#include "ui/windows/workshop/ClaimManagementWindow.h"

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "town/workshop/IMoleWorkshopClaims.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/workshop/ManagementModeWindow.h"

namespace qm {

QM_COMPONENT(ClaimManagementCell);
QM_COMPONENT(ClaimManagementWindow);

void ClaimManagementCell::Bind(Fields& fields) {
    fields.Optional("_iconImage", _iconImage);
    fields.Optional("_nameText", _nameText);
    fields.Optional("_levelText", _levelText);
}

// Each part is optional in the cell's template, and one that is absent is passed over.
void ClaimManagementCell::Setup(std::shared_ptr<const Sprite> icon, std::string buildingName, std::string levelText) {
    if (_iconImage) {
        ShowSprite(_iconImage, std::move(icon));
    }
    if (_nameText) _nameText->SetText(std::move(buildingName));
    if (_levelText) _levelText->SetText(std::move(levelText));
}

bool ClaimManagementWindow::ShouldShowClaimWindow() {
    const auto claims = SceneServices::TryGet<IMoleWorkshopClaims>();
    return claims && claims->HasPending();
}

void ClaimManagementWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_contentRoot", _contentRoot);
    fields.Required("_fixedAnchorRoot", _fixedAnchorRoot);
    fields.Required("_cellPrefab", _cellPrefab);
    fields.Required("_scrollRect", _scrollRect);
    fields.Required("_confirmButton", _confirmButton);
}

void ClaimManagementWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    // The template stays inactive and serves for cloning, which is why RefreshCells switches each
    // clone on.
    _cellPrefab->Object().SetActive(false);
}

void ClaimManagementWindow::OnShow() {
    // The claims may have gone between the request for the window and its showing, and then it
    // closes itself.
    if (!ShouldShowClaimWindow()) {
        PopIfTop().Forget();
        return;
    }
    RefreshCells();
}

void ClaimManagementWindow::OnHide() {
    ConsumeShownClaims();
    DestroyCells();
}

// Removes no claims itself; that is left to OnHide.
void ClaimManagementWindow::OnDestroy() {
    if (_confirmButton) _confirmButton->OnClick.Unsubscribe(this);
    DestroyCells();
    UIWindow::OnDestroy();
}

void ClaimManagementWindow::RefreshCells() {
    // Cells and ids are cleared before the early returns, so that none of them leaves old cells
    // standing or old ids for OnHide to remove.
    DestroyCells();
    _shownInstanceIds.clear();
    SaveDataController* controller = SaveDataController::Find();
    const auto claims = SceneServices::TryGet<IMoleWorkshopClaims>();
    if (!controller || !claims) return;
    // A copy of the list, so the removals in the loop below do not disturb the walk over it.
    const std::vector<std::string> pending = claims->PendingInstanceIds();
    if (pending.empty()) return;

    _validPlacementBuffer.clear();
    for (const std::string& instanceId : pending) {
        if (const auto placement = ManagementModeWindow::FindPlacement(controller->PlayerData(), instanceId)) {
            _validPlacementBuffer.push_back(placement);
        } else {
            // Nothing could be shown for this id, and left in place it would keep HasPending true
            // and bring the window up again.
            claims->Remove(instanceId);
        }
    }
    // Counts the placements that were found, not the pending ids: at the threshold itself the list
    // already scrolls, and one below it the cells stand under the fixed root.
    const bool scrolls = std::ssize(_validPlacementBuffer) >= ScrollViewCellCountThreshold;
    const Handle<SceneObject>& parent = scrolls ? _contentRoot : _fixedAnchorRoot;
    for (const auto& placement : _validPlacementBuffer) {
        const auto cell = _cellPrefab->Object().Clone(parent)->GetComponent<ClaimManagementCell>();
        cell->Object().SetActive(true);
        const std::string icon = ManagementModeWindow::ResolveLevelIconPath(
            placement->TileObjectId, ManagementModeWindow::DisplayLevel(*placement));
        cell->Setup(
            icon.empty() ? nullptr : Sprite::Load(icon),
            ManagementModeWindow::ResolveTileObjectName(placement->TileObjectId),
            Localize("UI/ManagementMode/LevelFormat", {{"LEVEL", ManagementModeWindow::DisplayLevel(*placement)}}));
        _spawnedCells.push_back(cell);
        // Kept for ConsumeShownClaims, which needs the ids after the placements have been let go.
        _shownInstanceIds.push_back(placement->InstanceId);
    }
    // The buffer is a member, so it is emptied here to hold no placement between showings.
    _validPlacementBuffer.clear();
    // Just one of the two shows, in step with the parent chosen for the cells above.
    _scrollRect->Object().SetActive(scrolls);
    _fixedAnchorRoot->SetActive(!scrolls);
}

void ClaimManagementWindow::ConsumeShownClaims() {
    const auto claims = SceneServices::TryGet<IMoleWorkshopClaims>();
    if (!claims) return;
    for (const std::string& instanceId : _shownInstanceIds) claims->Remove(instanceId);
}

void ClaimManagementWindow::DestroyCells() {
    DestroyObjects(_spawnedCells);
}

}  // namespace qm
