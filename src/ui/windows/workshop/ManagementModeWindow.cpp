/*
 * Runs the town's management mode: it shows the upgrades under way and a quick upgrade offer while
 * nothing is selected, and the level, stats and costs of an object once one is. The view state and
 * the selected id steer the drawing; records are looked up in the current save on each refresh and
 * not kept. Redraws come from selection, from changes of the save and from a tick in Update.
 * OnShow changes the interaction mode, ghosting, bubbles and camera, and OnHide puts them back, so
 * the two must stay matched.
 */
#include "ui/windows/workshop/ManagementModeWindow.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "core/time/TimeSpan.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/bubbles/WorldBubble.h"
#include "town/input/TownInteractionModeController.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/visuals/ITownObjectVisual.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/workshop/ManagementModeCells.h"

namespace qm {
namespace {

constexpr int WorkshopTileObjectId = 4005;

// Share of a bar, held between 0 and 1: 3 of 10 gives 0.3 and 11 of 10 gives 1. A maximum below 1,
// as when no top level is known, gives 0 without dividing.
float Fraction(int value, int max) {
    return max < 1 ? 0.0f : std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f);
}

std::int64_t Remaining(const TownTilePlacementSaveRecord& placement, std::int64_t now) {
    return std::max<std::int64_t>(0, placement.UpgradeEndAt - now);
}

std::string RemainTimeText(std::int64_t remaining) {
    return TimeFormatUtil::FormatRemainingTime(
        TimeSpan::FromSeconds(static_cast<double>(static_cast<std::int32_t>(remaining))));
}

std::string GemText(int gems) {
    return GameItemLogic::GetRichText(GameItem{GameItemType::Gem, gems});
}

// The workshop's own id is ruled out before the general rule is asked, so it can neither stay
// selected nor be the piece that the guide points to.
bool IsManageable(int tileObjectId) {
    return tileObjectId != WorkshopTileObjectId && MoleWorkshopLogic::IsManageableTileObject(tileObjectId);
}

// Grows a pool of cells to the wanted count and shows just that many; cells are hidden and never
// destroyed. With 5 cells and a count of 2, the first two are active and the other three are not.
template <class Cell>
void EnsureCells(std::vector<Handle<Cell>>& cells, const TemplateRef& prefab, const Handle<SceneObject>& container,
                 std::size_t count, const std::function<void(Cell&)>& prepare = {}) {
    while (cells.size() < count) {
        const auto cell = prefab->Instantiate<Cell>(ObjectRef(container));
        // A failed instantiation leaves fewer cells than asked for, which is why the callers bound
        // their loops by the size of the pool as well.
        if (!cell) return;
        // Runs once in a cell's life, so a subscription made here is not doubled when the cell is
        // reused.
        if (prepare) prepare(*cell);
        cells.push_back(cell);
    }
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (cells[index]) cells[index]->Object().SetActive(index < count);
    }
}

}  // namespace

QM_COMPONENT(ManagementModeWindow);
QM_COMPONENT(ManagementModeDemolishWindow);

// Widgets bound as optional may be absent from a layout, so the code below tests a handle before
// using it. The base class binds its own fields first.
void ManagementModeWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_unselectedView", _unselectedView);
    fields.Optional("_tileObjectView", _tileObjectView);
    fields.Optional("_infoPanel", _infoPanel);
    fields.Optional("_selectGuideText", _selectGuideText);
    fields.Optional("_upgradingListContainer", _upgradingListContainer);
    fields.Value("_upgradingCellPrefab", _upgradingCellPrefab);
    fields.Optional("_upgradingSectionObject", _upgradingSectionObject);
    fields.Optional("_quickUpgradeButton", _quickUpgradeButton);
    fields.Optional("_quickUpgradeIconFront", _quickUpgradeIconFront);
    fields.Optional("_quickUpgradeCostText", _quickUpgradeCostText);
    fields.Optional("_tileObjectNameText", _tileObjectNameText);
    fields.Optional("_levelText", _levelText);
    fields.Optional("_levelProgress", _levelProgress);
    fields.Optional("_levelProgressPreview", _levelProgressPreview);
    fields.Value("_statCellPrefab", _statCellPrefab);
    fields.Optional("_statCellContainer", _statCellContainer);
    fields.Optional("_upgradeButton", _upgradeButton);
    fields.Optional("_upgradeCostText", _upgradeCostText);
    fields.Optional("_upgradeConfirmButton", _upgradeConfirmButton);
    fields.Optional("_upgradeConfirmCostText", _upgradeConfirmCostText);
    fields.Optional("_demolishButton", _demolishButton);
    fields.Optional("_upgradingGroup", _upgradingGroup);
    fields.Optional("_remainTimeText", _remainTimeText);
    fields.Optional("_immCompleteButton", _immCompleteButton);
    fields.Optional("_immCompletePriceText", _immCompletePriceText);
    fields.Optional("_builderStatusText", _builderStatusText);
}

void ManagementModeWindow::OnInitialize() {
    // Labels that only show let a drag through to the town's camera.
    for (const auto& label : {_titleText, _selectGuideText, _tileObjectNameText, _levelText})
        if (label) label->SetRaycastTarget(false);
    for (const auto& slider : {_levelProgress, _levelProgressPreview}) {
        if (!slider) continue;
        // Inactive parts are included because the preview bar is switched on and off later and
        // would otherwise catch drags once shown.
        for (const auto& graphic : slider->Object().GetComponentsInChildren<Graphic>(Inactive::Include))
            graphic->SetRaycastTarget(false);
    }
    // Skips a missing button, so a layout without it loses just that action.
    const auto wire = [this](const Handle<Button>& button, void (ManagementModeWindow::*handler)()) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    wire(_closeButton, &ManagementModeWindow::OnCloseButtonClicked);
    wire(_upgradeButton, &ManagementModeWindow::OnUpgradeButtonClicked);
    wire(_upgradeConfirmButton, &ManagementModeWindow::OnUpgradeConfirmButtonClicked);
    wire(_demolishButton, &ManagementModeWindow::OnDemolishButtonClicked);
    wire(_immCompleteButton, &ManagementModeWindow::OnImmCompleteButtonClicked);
    wire(_quickUpgradeButton, &ManagementModeWindow::OnQuickUpgradeButtonClicked);
    if (_titleText) _titleText->SetTerm("UI/ManagementMode/Title");
    if (_selectGuideText) _selectGuideText->SetTerm("UI/ManagementMode/SelectGuide");
    // The guide's tap area and arrow are found through the label's parent, not through bound
    // fields. Without a parent there is no arrow, and PointTheWayToAManageablePiece then does
    // nothing.
    if (const auto guide = _selectGuideText ? _selectGuideText->Object().Parent() : nullptr) {
        wire(guide->GetComponent<Button>(), &ManagementModeWindow::GoToNearestManageablePiece);
        _wayArrow = guide->Find("WayArrow");
    }
}

std::optional<ActionablePiece> ManagementModeWindow::FindNearestManageablePiece() {
    return FindNearestActionablePiece(
        [](const TownTilePlacementSaveRecord& placement) { return IsManageable(placement.TileObjectId); });
}

// Where the view shows nothing that the moles can work on, the guide's arrow points to the nearest piece that they
// can, and a tap on the guide chooses it.
void ManagementModeWindow::PointTheWayToAManageablePiece() {
    // Update calls this each frame, but the search runs at most once per interval. Unscaled time
    // keeps it going when the game's time is slowed or stopped.
    if (!_wayArrow || _viewState != ViewState::Unselected || Time::UnscaledNow() < _nextWayCheckTime) return;
    _nextWayCheckTime = Time::UnscaledNow() + WayCheckIntervalSeconds;
    PointTheWay(_wayArrow, FindNearestManageablePiece());
}

// Searches again at the tap instead of using the arrow's last result, which may be up to an
// interval old.
void ManagementModeWindow::GoToNearestManageablePiece() {
    if (_viewState != ViewState::Unselected) return;
    if (const auto nearest = FindNearestManageablePiece()) SelectTileObject(nearest->InstanceId);
}

void ManagementModeWindow::OnDestroy() {
    for (const auto& button : {_closeButton, _upgradeButton, _upgradeConfirmButton, _demolishButton, _immCompleteButton,
                               _quickUpgradeButton})
        if (button) button->OnClick.Unsubscribe(this);
    UIWindow::OnDestroy();
}

// Entering and leaving the mode.

void ManagementModeWindow::OnShow() {
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Management);
    ApplyGhost();
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    // The watch is taken only when none is held, so a second OnShow does not make each change
    // refresh the window twice.
    if (PlayerSaveData* save = FindCurrentSave(); save && !_playerDataChanges)
        _playerDataChanges = save->OnChanged.Watch([this] { HandlePlayerDataChanged(); });
    _cameraFocus.Enter();
    // The window may be shown again after an earlier visit, so the old selection is dropped before
    // the first view is drawn.
    ClearSelectionAndZoomOut();
    SetViewState(ViewState::Unselected);
    RefreshBuilderStatus();
    RefreshQuickUpgrade();
}

void ManagementModeWindow::OnHide() {
    // Ends the watch on the save first, so later changes no longer redraw a hidden window. The
    // lines after it undo, one by one, what OnShow set up.
    _playerDataChanges.Run();
    _cameraFocus.Leave();
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->SetGhost(TownTileGhostKind::None, TileObjectLayer::Object);
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Normal);
}

// Hands the visual the cells of the placed objects that the workshop rules do not cover. A
// placement without game data is left out, as its layer is unknown; without a save the list is
// simply empty.
void ManagementModeWindow::ApplyGhost() const {
    const auto visual = SceneServices::TryGet<ITownObjectVisual>();
    if (!visual) return;
    std::vector<LayerCell> unmanageable;
    if (const PlayerSaveData* save = FindCurrentSave()) {
        for (const auto& placement : save->PlacedTiles()) {
            const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId);
            if (row && !MoleWorkshopLogic::IsManageableTileObject(placement->TileObjectId))
                unmanageable.push_back({row->Layer, {placement->CellX, placement->CellY, 0}});
        }
    }
    visual->SetGhost(TownTileGhostKind::RegionPreset, TileObjectLayer::Object, unmanageable);
}

// The selection.

void ManagementModeWindow::SelectTileObject(const std::string& instanceId) {
    // List cells that are set aside carry an empty id, so an empty one selects nothing.
    if (instanceId.empty()) return;
    _selectedInstanceId = instanceId;
    // The id must be stored first, because FindSelected reads it. If the piece is no longer in the
    // save, the refresh below falls back to the unselected view.
    _cameraFocus.Focus(FindSelected().get(), instanceId);
    RefreshSelectedView();
}

void ManagementModeWindow::OnGroundTapped() {
    ClearSelectionAndZoomOut();
    SetViewState(ViewState::Unselected);
}

void ManagementModeWindow::ClearSelectionAndZoomOut() {
    _selectedInstanceId.reset();
    _cameraFocus.ZoomOut();
}

// Looks the record up on each call, so a demolished piece or a replaced save gives null and not a
// stale record.
std::shared_ptr<TownTilePlacementSaveRecord> ManagementModeWindow::FindSelected() const {
    const PlayerSaveData* save = FindCurrentSave();
    return save && _selectedInstanceId ? FindPlacement(*save, *_selectedInstanceId) : nullptr;
}

// Shows exactly one of the two views. Every state but Unselected also turns the info panel on, so
// a caller that wants it hidden must call ShowInfoPanel after this, not before. Apart from the
// list of upgrades, the contents are left to the caller.
void ManagementModeWindow::SetViewState(ViewState state) {
    _viewState = state;
    const bool isUnselected = state == ViewState::Unselected;
    if (_unselectedView) _unselectedView->SetActive(isUnselected);
    if (_tileObjectView) _tileObjectView->SetActive(!isUnselected);
    if (isUnselected) {
        RefreshUpgradingList();
    } else {
        ShowInfoPanel(true);
    }
}

// Hides through the canvas group and not by deactivating the object. Transparency alone would
// leave unseen buttons taking taps, so interaction and raycasts are switched with it.
void ManagementModeWindow::ShowInfoPanel(bool visible) {
    if (!_infoPanel) return;
    _infoPanel->SetAlpha(visible ? 1.0f : 0.0f);
    _infoPanel->SetInteractable(visible);
    _infoPanel->SetBlocksRaycasts(visible);
}

// Brings the whole object page in line with the save: a missing or unmanageable piece leads back
// to the unselected view, anything else to Upgrading or TileObject. It never ends in
// UpgradePreview, so calling it also leaves a preview.
void ManagementModeWindow::RefreshSelectedView() {
    const auto placement = FindSelected();
    if (!placement) return SetViewState(ViewState::Unselected);
    if (!IsManageable(placement->TileObjectId)) {
        ClearSelectionAndZoomOut();
        return SetViewState(ViewState::Unselected);
    }
    // The clock decides, not the stored state: an upgrade past its end shows as done before the workshop completes it.
    const bool isUpgrading =
        MoleWorkshopLogic::DeriveState(placement->UpgradeEndAt, MoleWorkshopSystem::NowEpochSeconds()) ==
        TileObjectState::Upgrading;
    const bool hasRow = RefreshTileObjectView(*placement, isUpgrading);
    SetViewState(isUpgrading ? ViewState::Upgrading : ViewState::TileObject);
    ShowInfoPanel(hasRow);
}

// Draws an object's page without changing the view state. The result tells whether level data was
// found; the callers pass it to ShowInfoPanel, so a page without data stays hidden.
bool ManagementModeWindow::RefreshTileObjectView(const Placement& placement, bool isUpgrading) {
    const int level = DisplayLevel(placement);
    const TileObjectLevelData* row = MoleWorkshopLogic::GetLevelData(placement.TileObjectId, level);
    const int max = GameDataContainer::GetTileObjectMaxLevel(placement.TileObjectId);
    if (_tileObjectNameText) _tileObjectNameText->SetText(ResolveTileObjectName(placement.TileObjectId));
    // The level line is the bar's legend, so it says how far the bar goes; the name above carries no level of its own.
    if (_levelText) {
        _levelText->SetText(isUpgrading
                                ? Localize("UI/ManagementMode/UpgradingLevelFormat", {{"LEVEL", level + 1}})
                                : Localize("UI/ManagementMode/LevelOfMaxFormat", {{"LEVEL", level}, {"MAX", max}}));
    }
    if (_levelProgress) _levelProgress->SetValueWithoutNotify(Fraction(level, max));
    if (_levelProgressPreview) {
        _levelProgressPreview->Object().SetActive(isUpgrading);
        // The preview bar lies one level ahead of the main one: at level 3 of 10 they stand at 0.4
        // and 0.3. It is seen only while the upgrade runs or in the preview.
        _levelProgressPreview->SetValueWithoutNotify(Fraction(level + 1, max));
    }
    if (row) RefreshStatCells(placement, *row, isUpgrading);
    // At the top level there is nothing left to buy, so the button goes away.
    SetActive(_upgradeButton, !isUpgrading && level < max);
    // Each redraw starts without the confirm button; only OnUpgradeButtonClicked brings it out.
    SetActive(_upgradeConfirmButton, false);
    if (row) {
        // Both buttons get the price now, because the preview swaps them without writing the cost
        // again.
        const std::string cost = GameItemLogic::GetRichText(row->UpgradeCost);
        if (_upgradeCostText) _upgradeCostText->SetText(cost);
        if (_upgradeConfirmCostText) _upgradeConfirmCostText->SetText(cost);
    }
    SetActive(_demolishButton, false);
    if (_upgradingGroup) _upgradingGroup->SetActive(isUpgrading);
    if (isUpgrading) {
        const std::int64_t remaining = Remaining(placement, MoleWorkshopSystem::NowEpochSeconds());
        if (_remainTimeText) _remainTimeText->SetText(RemainTimeText(remaining));
        RefreshGemPrice(remaining);
    }
    return row != nullptr;
}

void ManagementModeWindow::RefreshGemPrice(std::int64_t remaining) {
    if (_immCompletePriceText)
        _immCompletePriceText->SetText(
            GemText(MoleWorkshopLogic::CalculateShortenCost(std::max<std::int64_t>(0, remaining))));
}

// Gathers the stats worth showing, then fills one pooled cell for each. Bars are measured against
// the top level's value: happiness of 12 now, 15 next and 30 at the top gives 0.4, a preview of
// 0.5 and a change of +3.
void ManagementModeWindow::RefreshStatCells(const Placement& placement, const TileObjectLevelData& currentRow,
                                            bool showDelta) {
    if (!_statCellPrefab || !_statCellContainer) return;
    const int level = DisplayLevel(placement);
    const TileObjectLevelData* next = MoleWorkshopLogic::GetLevelData(placement.TileObjectId, level + 1);
    const TileObjectLevelData* top = MoleWorkshopLogic::GetLevelData(
        placement.TileObjectId, GameDataContainer::GetTileObjectMaxLevel(placement.TileObjectId));
    // The member pointer reads the same stat from the current, next and top rows. At the top level
    // there is no next value, and a missing top row gives a maximum of 0 and so an empty bar.
    const auto entry = [&](TileObjectStatType type, int TileObjectLevelData::* value) {
        _statBuffer.push_back(
            {type, currentRow.*value, next ? std::optional(next->*value) : std::nullopt, top ? top->*value : 0});
    };
    _statBuffer.clear();
    // A resell price counts only above zero, while happiness and score are shown for any value but
    // zero, negative ones included.
    if (currentRow.ResellPrice > 0) entry(TileObjectStatType::ResellPrice, &TileObjectLevelData::ResellPrice);
    if (currentRow.HappinessGain != 0) entry(TileObjectStatType::Happiness, &TileObjectLevelData::HappinessGain);
    if (currentRow.Score != 0) entry(TileObjectStatType::Score, &TileObjectLevelData::Score);

    EnsureCells(_spawnedStatCells, _statCellPrefab, _statCellContainer, _statBuffer.size());
    for (std::size_t index = 0; index < _statBuffer.size() && index < _spawnedStatCells.size(); ++index) {
        const StatEntry& stat = _statBuffer[index];
        ManagementModeStatCell& cell = *_spawnedStatCells[index];
        const TileObjectStatData* statRow = GameDataContainer::GetTileObjectStat(stat.Type);
        const std::string label = statRow ? Localize(statRow->LabelKey) : std::string();
        // Without a row for the stat the icon and label are cleared, so a reused cell does not
        // keep those of another stat.
        cell.SetIcon(statRow && !statRow->IconPath.empty() ? Sprite::Load(statRow->IconPath) : nullptr);
        const float current = Fraction(stat.Current, stat.Max);
        // A preview needs a next level, so at the top the plain value is shown even when changes
        // were asked for.
        if (showDelta && stat.Next) {
            cell.SetPreview(label, stat.Current, *stat.Next, current, Fraction(*stat.Next, stat.Max));
        } else {
            cell.SetValue(label, stat.Current, current);
        }
    }
}

// The unselected view.

std::vector<std::shared_ptr<TownTilePlacementSaveRecord>> ManagementModeWindow::CollectUpgrading(
    const PlayerSaveData& save) {
    std::vector<std::shared_ptr<Placement>> upgrading;
    for (const auto& placement : save.PlacedTiles()) {
        // Goes by the stored state and not the clock, so an upgrade past its end stays listed,
        // with no time left, until it is completed.
        if (placement->State == TileObjectState::Upgrading) upgrading.push_back(placement);
    }
    // The id settles equal end times, which keeps the order the same from one tick to the next and
    // the cells from trading places.
    std::ranges::sort(upgrading, [](const auto& a, const auto& b) {
        return std::tie(a->UpgradeEndAt, a->InstanceId) < std::tie(b->UpgradeEndAt, b->InstanceId);
    });
    return upgrading;
}

// Builders not tied to a running upgrade, never below zero: with 2 builders and 3 upgrades running
// the result is 0, not -1.
int ManagementModeWindow::CountFreeBuilders(const PlayerSaveData& save) {
    const auto running = std::ranges::count_if(
        save.PlacedTiles(), [](const auto& placement) { return placement->State == TileObjectState::Upgrading; });
    return std::max(0, save.Town().MoleBuilderCount() - static_cast<int>(running));
}

// Finds the upgrade that is cheapest to wait for, skipping any without an end time. On equal ends
// the first one placed in the list wins, and null means that none is running.
std::shared_ptr<TownTilePlacementSaveRecord> ManagementModeWindow::FindSoonestUpgrade(const PlayerSaveData& save) {
    std::shared_ptr<Placement> soonest;
    for (const auto& placement : save.PlacedTiles()) {
        if (placement->State != TileObjectState::Upgrading || placement->UpgradeEndAt <= 0) continue;
        if (!soonest || placement->UpgradeEndAt < soonest->UpgradeEndAt) soonest = placement;
    }
    return soonest;
}

void ManagementModeWindow::RefreshUpgradingList() {
    const PlayerSaveData* save = FindCurrentSave();
    const auto upgrading = save ? CollectUpgrading(*save) : std::vector<std::shared_ptr<Placement>>();
    // The section is shown or hidden before the prefab is checked, so an empty heading goes away
    // even in a layout without cells.
    if (_upgradingSectionObject) _upgradingSectionObject->SetActive(!upgrading.empty());
    if (!_upgradingCellPrefab || !_upgradingListContainer) return;
    EnsureCells<ManagementModeUpgradingCell>(_spawnedUpgradingCells, _upgradingCellPrefab, _upgradingListContainer,
                                             upgrading.size(), [this](ManagementModeUpgradingCell& cell) {
                                                 // Subscribed once per cell; the id that arrives is
                                                 // the one the cell holds at the tap, whichever
                                                 // upgrade it shows by then.
                                                 cell.OnClicked.Subscribe(
                                                     this, [this](const std::string& id) { SelectTileObject(id); });
                                             });
    const std::int64_t now = MoleWorkshopSystem::NowEpochSeconds();
    for (std::size_t index = 0; index < upgrading.size() && index < _spawnedUpgradingCells.size(); ++index) {
        const Placement& placement = *upgrading[index];
        ManagementModeUpgradingCell& cell = *_spawnedUpgradingCells[index];
        std::string remaining = RemainTimeText(Remaining(placement, now));
        // Each second only the time changes: an object's level stands still while the moles work on it.
        if (cell.InstanceId() == placement.InstanceId) {
            cell.SetRemainTime(std::move(remaining));
        } else {
            cell.Setup(placement.InstanceId,
                       ResolveTileObjectNameWithLevel(placement.TileObjectId, DisplayLevel(placement), false),
                       std::move(remaining));
        }
    }
    // A cell set aside forgets its object, which may be back a level higher.
    for (std::size_t index = upgrading.size(); index < _spawnedUpgradingCells.size(); ++index) {
        if (!_spawnedUpgradingCells[index]->InstanceId().empty()) _spawnedUpgradingCells[index]->Setup({}, {}, {});
    }
}

// Free builders over all builders: with 3 builders and one upgrade running it reads 2/3. Without a
// save the text is emptied.
void ManagementModeWindow::RefreshBuilderStatus() {
    if (!_builderStatusText) return;
    const PlayerSaveData* save = FindCurrentSave();
    _builderStatusText->SetText(save ? fmt::format("{0}/{1}", CountFreeBuilders(*save), save->Town().MoleBuilderCount())
                                     : std::string());
}

// Picks the cheapest coin upgrade that could start now, or nothing when no builder is free. The
// random choice is only among equal costs, and an offer already made is kept as long as it is
// still one of the cheapest.
std::optional<ManagementModeWindow::QuickUpgradeTarget> ManagementModeWindow::ResolveQuickUpgradeTarget(
    const PlayerSaveData& save, const std::optional<std::string>& offered, Random& random) {
    if (CountFreeBuilders(save) < 1) return std::nullopt;
    std::vector<std::shared_ptr<Placement>> cheapest;
    int minimum = 0;
    for (const auto& placement : save.PlacedTiles()) {
        if (placement->State == TileObjectState::Upgrading ||
            !MoleWorkshopLogic::IsManageableTileObject(placement->TileObjectId))
            continue;
        const int level = DisplayLevel(*placement);
        const TileObjectLevelData* row = MoleWorkshopLogic::GetLevelData(placement->TileObjectId, level);
        // Leaves out objects at their top level, those without level data and those whose upgrade
        // is not paid in coins, so costs compare like with like.
        if (level >= GameDataContainer::GetTileObjectMaxLevel(placement->TileObjectId) || !row ||
            row->UpgradeCost.Type != GameItemType::Coin)
            continue;
        const int cost = row->UpgradeCost.Amount;
        // A lower cost throws away what was gathered before it. Costs of 300, 200, 500 and 200
        // first hold the 300, drop it for the 200, skip the 500 and end with both 200s.
        if (cheapest.empty() || cost < minimum) {
            cheapest.clear();
            minimum = cost;
        } else if (cost > minimum) {
            continue;
        }
        cheapest.push_back(placement);
    }
    if (cheapest.empty()) return std::nullopt;
    if (offered) {
        // Without this the button could jump to another object of the same cost at each tick, even
        // between the player's look and the tap.
        const auto kept = std::ranges::find_if(cheapest, [&](const auto& it) { return it->InstanceId == *offered; });
        if (kept != cheapest.end()) return QuickUpgradeTarget{*kept, minimum};
    }
    return QuickUpgradeTarget{random.Pick(cheapest), minimum};
}

void ManagementModeWindow::RefreshQuickUpgrade() {
    const PlayerSaveData* save = FindCurrentSave();
    // The last offer goes in with the save, so the choice is steady across refreshes. A random
    // source set on the window is used before the shared one.
    const auto target =
        save ? ResolveQuickUpgradeTarget(*save, _quickUpgradeInstanceId, _random ? *_random : Random::Shared())
             : std::nullopt;
    SetActive(_quickUpgradeButton, target.has_value());
    if (!target) {
        _quickUpgradeInstanceId.reset();
        return;
    }
    _quickUpgradeInstanceId = target->Target->InstanceId;
    const int tileObjectId = target->Target->TileObjectId;
    // This runs at every tick, so the sprite is loaded only when the kind of object changes. The
    // id is noted before the load, so a missing icon is logged once and not each time.
    if (_quickUpgradeIconFront && tileObjectId != _quickUpgradeIconTileObjectId) {
        _quickUpgradeIconTileObjectId = tileObjectId;
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
        const SpriteRef sprite = row && !row->IconPath.empty() ? Sprite::Load(row->IconPath) : nullptr;
        if (!sprite)
            Log::Error("[ManagementModeWindow] 빠른 건설 아이콘을 찾지 못했습니다. TileObjectId={0}, IconPath={1}",
                       tileObjectId, row ? row->IconPath : std::string());
        _quickUpgradeIconFront->SetSprite(sprite);
        _quickUpgradeIconFront->Object().SetActive(static_cast<bool>(sprite));
    }
    if (_quickUpgradeCostText) {
        _quickUpgradeCostText->SetText(GameItemLogic::GetRichText(GameItem{GameItemType::Coin, target->Cost}));
        // Too few coins change the colour but leave the button in place; a tap then leads to the
        // coin shop.
        _quickUpgradeCostText->SetColor(save->Coin() < target->Cost ? QuickUpgradeInsufficientColor
                                                                    : QuickUpgradeAffordableColor);
    }
}

// Time passing.

void ManagementModeWindow::Update() {
    // Comes before the returns below because it keeps its own interval, apart from the one for
    // remaining times.
    PointTheWayToAManageablePiece();
    // Only these two views show a running time. The plain page and the preview are redrawn by
    // events alone.
    if (_viewState != ViewState::Unselected && _viewState != ViewState::Upgrading) return;
    _remainTimeTickAccumulator += Time::UnscaledDelta();
    if (_remainTimeTickAccumulator < RemainTimeTickSeconds) return;
    // Starts again from zero and does not carry the rest over, so a long frame causes one refresh
    // and not a burst of them.
    _remainTimeTickAccumulator = 0;
    RefreshBuilderStatus();
    // The selected object's page needs only its own time and price, so the list and the offer are
    // left until the unselected view is back.
    if (_viewState == ViewState::Upgrading) return TickSelectedRemainTime();
    RefreshUpgradingList();
    RefreshQuickUpgrade();
}

// Counts down the selected upgrade and completes it here when the time is up, without waiting for
// the workshop to get to it. With 1 second left the time is still drawn; at 0 the upgrade is
// completed and the page redrawn.
void ManagementModeWindow::TickSelectedRemainTime() {
    const auto placement = FindSelected();
    if (!placement) return;
    const std::int64_t now = MoleWorkshopSystem::NowEpochSeconds();
    const std::int64_t remaining = placement->UpgradeEndAt - now;
    if (remaining < 1) {
        if (PlayerSaveData* save = FindCurrentSave())
            GameLogic::MoleWorkshop().CompleteUpgrade(*save, placement->InstanceId, now);
        return RefreshSelectedView();
    }
    if (_remainTimeText) _remainTimeText->SetText(RemainTimeText(remaining));
    RefreshGemPrice(remaining);
}

void ManagementModeWindow::HandlePlayerDataChanged() {
    RefreshBuilderStatus();
    RefreshQuickUpgrade();
    // A redraw would throw the player out of the preview, so that state is left alone. With
    // nothing selected, the list of upgrades follows at the next tick.
    if (_selectedInstanceId && _viewState != ViewState::UpgradePreview) RefreshSelectedView();
}

// Names.

std::shared_ptr<TownTilePlacementSaveRecord> ManagementModeWindow::FindPlacement(const PlayerSaveData& save,
                                                                                 std::string_view instanceId) {
    return save.Town().FindPlacement(instanceId);
}

// Prefers an icon made for the level: for an icon path of town/well and level 3 it tries
// town/well_level3 and falls back to town/well if that does not load. Without game data or an icon
// path the result is empty.
std::string ManagementModeWindow::ResolveLevelIconPath(int tileObjectId, int level) {
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    if (!row || row->IconPath.empty()) return {};
    std::string ofLevel = fmt::format("{}_level{}", row->IconPath, level);
    return Sprite::Load(ofLevel) ? ofLevel : row->IconPath;
}

std::string ManagementModeWindow::ResolveTileObjectName(int tileObjectId) {
    return GameItemLogic::GetDisplayName(GameItem{GameItemType::TileObject, 1, tileObjectId});
}

// Sets the level after the name at three quarters of the size, on a new line or behind a space.
// The list of upgrades uses the space to stay on one line.
std::string ManagementModeWindow::ResolveTileObjectNameWithLevel(int tileObjectId, int level, bool useNewline) {
    return ResolveTileObjectName(tileObjectId) + (useNewline ? "\n" : " ") + "<size=75%>" +
           Localize("UI/ManagementMode/LevelFormat", {{"LEVEL", level}}) + "</size>";
}

}  // namespace qm
