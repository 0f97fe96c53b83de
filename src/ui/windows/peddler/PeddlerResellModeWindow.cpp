/*
 * Runs the peddler's resale mode over the town: a tap or an arrow button picks an object, the
 * panel, highlight and price labels are redrawn for it, and the sell button leads through a
 * confirmation to the sale. Only the instance id of the selection is kept. The placement is looked
 * up again in the current save at each step, so an object that has gone resolves to null and the
 * selection is dropped. OnShow takes over the interaction mode, camera, bubbles and ghosts, and
 * OnHide gives them back. A sale changes the save first and the town afterwards.
 */
#include "ui/windows/peddler/PeddlerResellModeWindow.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/ITownCamera.h"
#include "town/input/TownInteractionModeController.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/ITownPlacement.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/visuals/ITownObjectVisual.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/shop/ShopWindow.h"

namespace qm {
namespace {

constexpr const char* LogTag = "PeddlerResellModeWindow";
constexpr Color ToastTextColor = Color::FromBytes({17, 19, 26, 255});
// Both ways of focusing the camera pass this value, so a selection lands at the same height
// whether its tile object was found or only its cell is known.
constexpr float SelectionFocusViewportY = 0.45f;

Handle<ITownCamera> TownCamera() {
    return SceneServices::TryGet<ITownCamera>();
}

// A saved level below 1 counts as 1: a record with level 0 is shown and priced as level 1, while
// level 3 stays 3. The panel and the confirmation both go through here, so they quote the price of
// the same level.
int DisplayLevel(const TownTilePlacementSaveRecord& placement) {
    return std::max(placement.Level, 1);
}

// The saved cell has no z, so it is filled with 0. The highlight, the ghosts and the removal from
// the town address a placement by this cell together with its layer.
Vec3Int OriginOf(const TownTilePlacementSaveRecord& placement) {
    return {placement.CellX, placement.CellY, 0};
}

std::string PeddlerCoinText(int price) {
    return GameItemLogic::GetRichText({GameItemType::PeddlerCoin, price});
}

std::string TileObjectName(int tileObjectId) {
    return GameItemLogic::GetDisplayName({GameItemType::TileObject, 1, tileObjectId});
}

}  // namespace

QM_COMPONENT(PeddlerResellModeWindow);

// The next check time moves on even when the camera has stood still, so the comparison itself is
// throttled too. The last position and zoom are stored only when a refresh is granted, so a slow
// drift adds up: with steps of 0.1 units per check, three are refused and the fourth, at 0.4,
// passes the threshold of 0.35.
bool PriceLabelCameraWatch::ShouldRefresh(double unscaledNow, Vec3 cameraPosition, float orthoSize) {
    if (unscaledNow < _nextCheckTime) return false;
    _nextCheckTime = unscaledNow + CheckIntervalSeconds;
    // A move or a zoom is enough by itself: with the position unchanged, an orthographic size
    // going from 5 to 5.4 still refreshes.
    const Vec3 moved = cameraPosition - _lastPosition;
    // Squared in floats: a movement of exactly the threshold may fall either way, so only clear cases matter.
    if (glm::dot(moved, moved) < ChangeThreshold * ChangeThreshold &&
        std::abs(orthoSize - _lastOrthoSize) < ChangeThreshold)
        return false;
    _lastPosition = cameraPosition;
    _lastOrthoSize = orthoSize;
    return true;
}

// Fields bound as optional may stay null, so code that dereferences them tests them first. The
// sell button is required, and RefreshSelectionPanel uses it without a test.
void PeddlerResellModeWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_resourcePanel", _resourcePanel);
    fields.Required("_selectionPanel", _selectionPanel);
    fields.Optional("_selectionIcon", _selectionIcon);
    fields.Optional("_selectionNameText", _selectionNameText);
    fields.Optional("_sellLabelText", _sellLabelText);
    fields.Optional("_selectionBlockedText", _selectionBlockedText);
    fields.Required("_sellButton", _sellButton);
    fields.Optional("_southWestTargetButton", _southWestTargetButton);
    fields.Optional("_northEastTargetButton", _northEastTargetButton);
    fields.Value("_priceLabel", _priceLabel);
    fields.Optional("_unselectedGuide", _unselectedGuide);
    fields.Required("_shopMoveButton", _shopMoveButton);
    fields.Required("_exitButton", _exitButton);
    fields.Optional("_guideButton", _guideButton);
    fields.Value("_tutorialTargetMarkerPrefab", _tutorialTargetMarkerPrefab);
    fields.Value("_tutorialTargetMarkerOffset", _tutorialTargetMarkerOffset);
    fields.Optional("_sellTutorialArrowIndicator", _sellTutorialArrowIndicator);
    _layerTabs.Bind(fields);
}

void PeddlerResellModeWindow::OnInitialize() {
    const auto wire = [this](const Handle<Button>& button, auto handler) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    wire(_exitButton, &PeddlerResellModeWindow::OnExitButtonClicked);
    wire(_guideButton, [] { TownFacilityEntry::PushPeddlerGuide(); });
    wire(_shopMoveButton, [this] { MoveToShopWindowAsync().Forget(); });
    wire(_sellButton, &PeddlerResellModeWindow::OnSellButtonClicked);
    // The two arrow buttons are exact opposites on one screen diagonal, so one vector and its
    // negation serve both.
    wire(_southWestTargetButton, [this] { MoveSelectionToward(-NorthEastScreenDirection); });
    wire(_northEastTargetButton, [this] { MoveSelectionToward(NorthEastScreenDirection); });
    _layerTabs.Initialize(*this, LogTag, [this](TileObjectLayer layer) { TrySwitchLayer(layer); });
}

// The handlers call back into this window, so they are dropped here as well as in OnHide and
// cannot outlive it.
void PeddlerResellModeWindow::OnDestroy() {
    ClearPriceLabels();
    _playerDataChanges.Run();
    PendingRewardProcessor::OnPendingAdded().Unsubscribe(this, &PeddlerResellModeWindow::HandlePendingRewardAdded);
    UIWindow::OnDestroy();
}

void PeddlerResellModeWindow::OnShow() {
    // The window can be shown again after it was closed. With the flag still set, the exit and
    // shop buttons would do nothing.
    _isClosing = false;
    _activeLayer = TileObjectLayer::Object;
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Resell);
    if (const auto camera = TownCamera()) {
        camera->FocusOff();
        camera->SetPanAllowedWhileFocusing(true);
        camera->SetExtraBottomPanEnabled(true);
    }
    ApplyLayerGhost();
    // The bubbles are hidden in the name of this window, and OnHide must pass the same owner to
    // show them again.
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    // The test for an existing subscription keeps a repeated OnShow from watching the save twice,
    // which would redraw everything twice for each change.
    if (PlayerSaveData* save = FindCurrentSave(); save && !_playerDataChanges)
        _playerDataChanges = save->OnChanged.Watch([this] { HandlePlayerDataChanged(); });
    // This also draws the labels and the tutorial marker for the first time, since clearing the
    // selection refreshes them. The active layer has to be set before it.
    ClearSelection();
    _layerTabs.Refresh(_activeLayer);
    _hasFocusedTutorialTarget = false;
    PendingRewardProcessor::OnPendingAdded().Subscribe(this, &PeddlerResellModeWindow::HandlePendingRewardAdded);
    RefreshResourcePanel();
    RunEntryPlacementAndTutorialGuideAsync().Forget();
}

// The entry routine is started on focus as well as in OnShow, so it has to bear being started more
// than once in a visit.
void PeddlerResellModeWindow::OnFocus() {
    RunEntryPlacementAndTutorialGuideAsync().Forget();
}

// Undoes what OnShow set up. The watch on the save ends before the labels and ghosts are cleared,
// because a change heard afterwards would draw them again. The active layer is left as it is,
// since the highlight and the ghosts are cleared by it.
void PeddlerResellModeWindow::OnHide() {
    PendingRewardProcessor::OnPendingAdded().Unsubscribe(this, &PeddlerResellModeWindow::HandlePendingRewardAdded);
    ClearTutorialTargetMarker();
    _playerDataChanges.Run();
    if (const auto camera = TownCamera()) {
        camera->FocusOff();
        camera->SetPanAllowedWhileFocusing(false);
        camera->SetExtraBottomPanEnabled(false);
    }
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->SetSelectionHighlight(false, _activeLayer);
    ClearPriceLabels();
    TownModeLayerTabs::ClearGhost(_activeLayer);
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Normal);
}

// The data.

std::shared_ptr<TownTilePlacementSaveRecord> PeddlerResellModeWindow::FindPlacement(std::string_view instanceId) {
    // Null means either that no save is loaded or that the object is no longer in it, and callers
    // treat both alike.
    const PlayerSaveData* save = FindCurrentSave();
    return save ? save->Town().FindPlacement(instanceId) : nullptr;
}

// An id without a data row is logged and counted as Object, so callers get a layer in every case.
TileObjectLayer PeddlerResellModeWindow::ResolveLayer(int tileObjectId) {
    if (const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObjectId)) return row->Layer;
    Log::Warning("[PeddlerResellModeWindow] 타일오브젝트 {}의 레이어를 해석하지 못했습니다.", tileObjectId);
    return TileObjectLayer::Object;
}

const TownTilePlacementSaveRecord* PeddlerResellModeWindow::FindTutorialTarget(
    const RecordList<Placement>& placements) {
    // The first match in the order of the list wins. The level is compared as saved, so 0 and 1
    // both qualify and 2 does not. The returned pointer is borrowed from the list and must not be
    // kept across a change of the save.
    for (const auto& placement : placements) {
        if (placement->TileObjectId == GameConstants::TutorialPeddlerFreeTileObjectId && placement->Level < 2 &&
            GameLogic::Peddler().CanResell(*placement))
            return placement.get();
    }
    return nullptr;
}

void PeddlerResellModeWindow::HandlePlayerDataChanged() {
    // Heard in the middle of a sale too, while the sold object still stands in the town: all of this only reads.
    RefreshResourcePanel();
    // A change of the save can make a placement sellable or unsellable, for example when an
    // upgrade starts or ends, so the ghosts and the labels are worked out again from scratch.
    ApplyLayerGhost();
    RefreshPriceLabels();
    RefreshTutorialTargetMarker();
}

void PeddlerResellModeWindow::RefreshResourcePanel() {
    if (_resourcePanel) _resourcePanel->Refresh();
}

// Layers.

void PeddlerResellModeWindow::ApplyLayerGhost() const {
    // Unsellable placements are collected from all layers, each with its own layer, and not just
    // from the active one. Without a save the list stays empty, but the active layer is applied
    // all the same.
    const PlayerSaveData* save = FindCurrentSave();
    std::vector<LayerCell> unsellable;
    if (save) {
        for (const auto& placement : save->PlacedTiles()) {
            // An id without a row has no layer to give and is left out, unlike in ResolveLayer,
            // which would count it as Object.
            const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId);
            if (row && !GameLogic::Peddler().CanResell(*placement))
                unsellable.push_back({row->Layer, OriginOf(*placement)});
        }
    }
    TownModeLayerTabs::ApplyGhost(_activeLayer, unsellable);
}

void PeddlerResellModeWindow::TrySwitchLayer(TileObjectLayer layer) {
    if (layer == _activeLayer) return;
    // The new layer is stored first because the calls below read it. A tap on the tab that is
    // already active has returned by now, so it does not cost the player the selection.
    _activeLayer = layer;
    ClearSelection();
    if (const auto camera = TownCamera()) camera->FocusOff();
    ApplyLayerGhost();
    _layerTabs.Refresh(_activeLayer);
}

// The selection.

void PeddlerResellModeWindow::SelectTileObject(const std::string& instanceId) {
    if (instanceId.empty()) return;
    // The id is stored before anything is redrawn, because the panel and the arrow buttons read
    // it.
    _selectedInstanceId = instanceId;
    // This may be null for an id that the save does not know. The steps below allow for it, and
    // RefreshSelectionPanel then finds nothing either and clears the selection again.
    const auto placement = FindPlacement(instanceId);
    FocusCameraOn(placement.get(), instanceId);
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>()) {
        if (placement) {
            // The layer comes from the object's own data and not from the active tab.
            visual->SetSelectionHighlight(true, ResolveLayer(placement->TileObjectId), OriginOf(*placement));
        } else {
            visual->SetSelectionHighlight(false, _activeLayer);
        }
    }
    RefreshSelectionPanel();
    RefreshPriceLabels();
    RefreshArrowButtons();
    RefreshTutorialTargetMarker();
    // An object that the peddler will not take stays selected, and the toast only adds the reason.
    // A missing placement counts as None, so no toast speaks of an object that is gone.
    if (const auto reason =
            placement ? GameLogic::Peddler().GetResellBlockReason(*placement) : PeddlerResellBlockReason::None;
        reason != PeddlerResellBlockReason::None)
        ShowToast(Localize(BlockedTerm(reason)), *this);
}

// Prefers the object that stands in the town, found by its instance id. If there is none, the
// camera goes to the world position of the saved cell, and if that is not available either, it
// stays where it is.
void PeddlerResellModeWindow::FocusCameraOn(const Placement* placement, std::string_view instanceId) const {
    const auto camera = TownCamera();
    if (!camera) return;
    if (const auto registry = SceneServices::TryGet<ITileObjectRegistry>()) {
        for (const auto& tileObject : registry->GetAllTileObjects()) {
            if (tileObject && tileObject->TileInstanceId() == instanceId)
                return camera->FocusOnTileObject(tileObject, SelectionFocusViewportY);
        }
    }
    const auto town = SceneServices::TryGet<ITownPlacement>();
    if (placement && town)
        camera->FocusOnWorldPositionForSeconds(Vec2(town->CellToWorld(OriginOf(*placement))), 0,
                                               SelectionFocusViewportY);
}

void PeddlerResellModeWindow::RefreshSelectionPanel() {
    const auto placement = _selectedInstanceId ? FindPlacement(*_selectedInstanceId) : nullptr;
    // ClearSelection does not come back to this method, so the two cannot call each other in a
    // loop.
    if (!placement) return ClearSelection();
    ShowSelection(true);
    const int level = DisplayLevel(*placement);
    // The price is worked out once and handed to the check below, so the price on the button and
    // the reason for a refusal rest on the same number.
    const int price = GameLogic::Peddler().GetResellPrice(placement->TileObjectId, level);
    const PeddlerResellBlockReason reason = PeddlerLogic::GetResellBlockReason(*placement, price);
    const bool canSell = reason == PeddlerResellBlockReason::None;

    if (_selectionIcon) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId);
        const SpriteRef icon = row && !row->IconPath.empty() ? Sprite::Load(row->IconPath) : nullptr;
        ShowSprite(_selectionIcon, icon);
    }
    if (_selectionNameText) {
        _selectionNameText->SetText(TileObjectName(placement->TileObjectId) + "\n<size=75%>" +
                                    Localize("UI/ManagementMode/LevelFormat", {{"LEVEL", level}}) + "</size>");
    }
    if (canSell && _sellLabelText)
        _sellLabelText->SetText(Localize("UI/Peddler/SellButtonWithPrice", {{"PRICE", PeddlerCoinText(price)}}));
    // The sell button and the blocked text take turns: with the reason None the button shows, and
    // with any other reason the text does.
    _sellButton->Object().SetActive(canSell);
    RefreshSellTutorialArrow(canSell);
    SetActive(_selectionBlockedText, !canSell);
    if (!canSell && _selectionBlockedText) _selectionBlockedText->SetText(Localize(BlockedTerm(reason)));
}

void PeddlerResellModeWindow::RefreshSellTutorialArrow(bool canSell) {
    if (!_sellTutorialArrowIndicator) return;
    _sellTutorialArrowIndicator->SetTargetTutorialIndex(GameConstants::TutorialPeddlerResellIndex);
    // Both conditions must hold. While the lesson runs but the selected object cannot be sold, the
    // sell button is hidden, so the arrow has nothing to show.
    _sellTutorialArrowIndicator->SetContextVisible(canSell &&
                                                   GameLogic::TutorialProgress().IsPeddlerResellTutorialActive());
}

void PeddlerResellModeWindow::ShowSelection(bool isSelected) {
    SetActive(_selectionPanel, isSelected);
    if (_selectionNameText) SetActive(_selectionNameText->Object(), isSelected);
    SetActive(_unselectedGuide, !isSelected);
}

// Works without a selection too, as OnShow relies on. The id is reset first because the arrow
// buttons are shown or hidden by it. The camera is left alone, so callers that want to release its
// focus do so themselves.
void PeddlerResellModeWindow::ClearSelection() {
    _selectedInstanceId.reset();
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->SetSelectionHighlight(false, _activeLayer);
    ShowSelection(false);
    RefreshPriceLabels();
    RefreshArrowButtons();
    RefreshTutorialTargetMarker();
}

void PeddlerResellModeWindow::RefreshArrowButtons() {
    SetActive(_southWestTargetButton, _selectedInstanceId.has_value());
    SetActive(_northEastTargetButton, _selectedInstanceId.has_value());
}

void PeddlerResellModeWindow::OnGroundTapped() {
    ClearSelection();
    if (const auto camera = TownCamera()) camera->FocusOff();
}

void PeddlerResellModeWindow::OnExitButtonClicked() {
    // With an object selected, the first press only drops the selection, and it takes a second one
    // to leave the mode.
    if (_selectedInstanceId) return OnGroundTapped();
    // The flag stays set until the next OnShow, so a double click pops once. The way to the shop
    // uses the same flag, so only one of the two exits can run.
    if (std::exchange(_isClosing, true)) return;
    PopIfTop().Forget();
}

// Distance decides among the objects ahead, not progress along the arrow. For north-east, offsets
// of (100, 0) and (30, 40) pixels project to about 71 and 49, so both are ahead, and the second
// wins with a distance of 50 against 100. If the only others lie at (-100, 0) and (-200, 0), the
// one at -200 is taken, as it projects farthest back.
void PeddlerResellModeWindow::MoveSelectionToward(Vec2 direction) {
    const auto camera = TownCamera();
    const auto town = SceneServices::TryGet<ITownPlacement>();
    const PlayerSaveData* save = FindCurrentSave();
    const auto from = _selectedInstanceId ? FindPlacement(*_selectedInstanceId) : nullptr;
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    if (!from || !view || !town || !save) return;
    // Objects are compared by the centre of their footprint and not by their origin cell. A
    // candidate without a centre is passed over, and if the starting object has none, the
    // selection does not move.
    const auto screenPosition = [&](const Placement& placement) -> std::optional<Vec2> {
        const auto center =
            town->TryGetFootprintCenterWorld(placement.TileObjectId, placement.IsFlipped, OriginOf(placement));
        if (!center) return std::nullopt;
        return view->WorldToScreenPoint(Vec2(*center));
    };
    if (const Placement* target =
            FindNavigationTarget(save->PlacedTiles(), *from, direction, _activeLayer, screenPosition))
        SelectTileObject(target->InstanceId);
}

// The sale.

std::string PeddlerResellModeWindow::BlockedTerm(PeddlerResellBlockReason reason) {
    // Every reason but Upgrading gets the text about the missing price, so callers must sort out
    // None beforehand.
    return reason == PeddlerResellBlockReason::Upgrading ? "UI/Peddler/ResellBlockedUpgrading"
                                                         : "UI/Peddler/ResellBlockedNoPrice";
}

void PeddlerResellModeWindow::ShowToast(std::string message, ObjectRef about) {
    // An empty text or a missing UI manager drops the notice, so callers need not check for
    // either.
    if (message.empty() || !UIManager::HasInstance()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), ToastTextColor, ToastDurationSeconds, true, {}, about)
        .Forget();
}

void PeddlerResellModeWindow::OnSellButtonClicked() {
    const auto placement = _selectedInstanceId ? FindPlacement(*_selectedInstanceId) : nullptr;
    if (!placement) return ClearSelection();
    // The reason is asked for again at the click, because the object may have changed since the
    // panel was drawn. If the sale is now blocked, the refresh below puts the reason in the
    // button's place.
    const PeddlerResellBlockReason reason = GameLogic::Peddler().GetResellBlockReason(*placement);
    if (reason == PeddlerResellBlockReason::None) return OpenResellConfirmAsync(placement->InstanceId).Forget();
    ShowToast(Localize(BlockedTerm(reason)), *this);
    RefreshSelectionPanel();
}

// The id is taken by value because the coroutine can go on after its caller has returned.
Task<> PeddlerResellModeWindow::OpenResellConfirmAsync(std::string instanceId) {
    const auto placement = FindPlacement(instanceId);
    if (!placement) co_return;
    // This price is only quoted in the question. What is paid out is decided by
    // TryResellImmediate.
    const int price = GameLogic::Peddler().GetResellPrice(placement->TileObjectId, DisplayLevel(*placement));
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(
        Localize("UI/Peddler/ResellConfirm",
                 {{"NAME", TileObjectName(placement->TileObjectId)}, {"PRICE", PeddlerCoinText(price)}}));
    if (!dialog) co_return;
    dialog->SetConfirmButtonText(Localize("UI/Peddler/ResellConfirmButton"));
    dialog->SetSingleConfirmMode(false);
    dialog->SetBackgroundDismissSeparated(false);
    // The dialog acts on the object that it was opened for, whatever is selected by the time it is answered.
    dialog->OnConfirmClicked.Subscribe(this,
                                       [this, instanceId] { ExecuteResellAfterConfirmAsync(instanceId).Forget(); });
}

Task<> PeddlerResellModeWindow::ExecuteResellAfterConfirmAsync(std::string instanceId) {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    // The save is held before this wait and compared after it. Held any later, it could already be
    // the replacement, and the comparison would prove nothing.
    co_await ConfirmWindow::PopIfTopAsync();
    if (held.IsCurrent()) ExecuteResell(instanceId);
}

void PeddlerResellModeWindow::ExecuteResell(const std::string& instanceId) {
    PlayerSaveData* save = FindCurrentSave();
    const auto placement = FindPlacement(instanceId);
    if (!placement || !save) return ClearSelection();
    // The cell, layer and id are copied before the sale changes the save, and the effect and the
    // removal work from these copies instead of the record.
    const Vec3Int origin = OriginOf(*placement);
    const TileObjectLayer layer = ResolveLayer(placement->TileObjectId);
    const int tileObjectId = placement->TileObjectId;
    const std::optional<int> paid = GameLogic::Peddler().TryResellImmediate(*save, placement);
    // Without a payment nothing was sold, so the object stays in the town and only the selection
    // is dropped.
    if (!paid) return ClearSelection();
    PlayResellCollectEffect(tileObjectId, origin, *paid);
    // Up to here the object still stands in the town, as the sale itself works on the save.
    RemoveFromWorld(origin, layer);
    ClearSelection();
    if (const auto camera = TownCamera()) camera->FocusOff();
    RefreshResourcePanel();
}

void PeddlerResellModeWindow::RemoveFromWorld(Vec3Int origin, TileObjectLayer layer) {
    const auto town = SceneServices::TryGet<ITownPlacement>();
    // The sale is already done at this point, so a missing placement system is logged and nothing
    // is rolled back.
    if (!town) return Log::Warning("[PeddlerResellModeWindow] 배치 시스템이 없어 월드에서 제거하지 못했습니다.");
    town->TryRemoveAtCell(origin, layer, layer == TileObjectLayer::Object);
}

void PeddlerResellModeWindow::PlayResellCollectEffect(int tileObjectId, Vec3Int origin, int paidCoins) {
    if (!CollectEffectManager::HasInstance()) return;
    CollectEffectManager& effects = *CollectEffectManager::Instance();
    const auto camera = TownCamera();
    const auto town = SceneServices::TryGet<ITownPlacement>();
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    if (view && town) {
        const Vec2 start = view->WorldToScreenPoint(Vec2(town->CellToWorld(origin)));
        effects.PlayCollectEffect({GameItemType::TileObject, 1, tileObjectId}, start,
                                  {.ScaleMultiplier = 1, .MaxSpawnCountOverride = 1, .SpeedMultiplier = 1});
    }
    // The coins need no starting point on the screen, so they play even without a camera or town.
    // A sale that paid 0 skips them.
    if (paidCoins >= 1) effects.PlayCollectEffect({GameItemType::PeddlerCoin, paidCoins});
}

Task<> PeddlerResellModeWindow::MoveToShopWindowAsync() {
    // The UI manager is tested first, so the flag is not set when there is none, and a later click
    // can still work.
    if (!UIManager::HasInstance() || std::exchange(_isClosing, true)) co_return;
    // The category is prepared before the push so that it is in place when the shop opens.
    ShopWindow::PreparePeddlerCategoryOpen();
    // The window pops only if it is still on top, since otherwise another window would be closed
    // in its place. No member of this window is used after the pop.
    if (UIManager::Instance()->GetTopWindowId() == WindowId()) co_await UIManager::Instance()->Pop(true);
    co_await UIManager::Instance()->Push(WindowIds::Shop, true, true);
}

}  // namespace qm
