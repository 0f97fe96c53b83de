/*
 * Draws the feeding station out of the current save and turns its clicks into feed moves, bowl
 * unlocks and shortcuts. While the window is shown it watches the save, and a change runs Refresh
 * over the bowls, the feed store and the tutorial arrows, so the click handlers change the save
 * through GameLogic::Feed() and draw nothing themselves. Actions that need a yes open a
 * ConfirmWindow, and the method behind its button pops that dialog before doing its work. Flows
 * that frame the town pop this window first, because hiding it drops the camera's focus.
 */
#include "ui/windows/feeding/FeedingStationWindow.h"

#include <algorithm>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/types/GameItem.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/camera/ITownCamera.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/feed/IFeedSpawn.h"
#include "town/rules/care/FeedLogic.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/feeding/FeedingStationCells.h"
#include "ui/windows/shop/ShopWindow.h"

namespace qm {
namespace {

constexpr Color ToastTextColor = Color::FromBytes({17, 19, 26, 255});
// These two are handed to the arrows in RefreshTutorialArrows, which ties each arrow to its
// tutorial step.
constexpr int StrayFeedButtonTutorialIndex = 6;
constexpr int FarmFeedFindButtonTutorialIndex = 7;

std::string GemText(int amount) {
    return GameItem{GameItemType::Gem, amount}.ToString();
}

// Feed 3 gives a rich-text tag naming the sprite spr_ui_icon_feed_3, so the result belongs in a
// label that renders such tags.
std::string FeedIconTag(int feedIndex) {
    return fmt::format("<sprite=\"spr_ui_icon_feed_{}\" index=0>", feedIndex);
}

/// Sends the town camera, zoomed out as far as it goes, to a farm spot and holds it there a moment.
void FrameFarmSpot(Vec3 position) {
    // A scene without a town camera is no error: the shortcut then just ends with its windows
    // closed.
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (!camera) return;
    camera->SetOrthoSizeToMinimum(false);
    camera->FocusOnWorldPositionForSeconds(Vec2(position), FeedingStationWindow::FarmFocusHoldSeconds,
                                           GameConstants::TileObjectFocusViewportY);
}

}  // namespace

// Callers pass a localization key, not finished text. The message runs detached, so the caller
// goes on at once and never learns when it has faded.
void FeedingStationWindow::ShowToast(std::string_view term, ObjectRef about) {
    SystemMessageWindow::ShowMessageAsync(Localize(term), ToastTextColor, ToastDurationSeconds, true, {}, about)
        .Forget();
}

QM_COMPONENT(FeedingStationWindow);

// The pointers own nothing: they point at rows that belong to the game data, so take them fresh
// for a draw rather than storing them. Rows with an equal SortOrder may come out in either order,
// since this sort is not stable.
std::vector<const FeedData*> FeedingStationWindow::CollectSortedFeeds() {
    std::vector<const FeedData*> feeds;
    for (const auto& [index, row] : GameDataContainer::FeedsByIndex()) feeds.push_back(&row);
    std::ranges::sort(feeds, {}, &FeedData::SortOrder);
    return feeds;
}

// Slot indexes count from zero: index 1 gives the second bowl's price, and index 2 the third's.
// Without a config the price is 0. This feeds the label on the locked cell; the unlock dialog gets
// the price it quotes from FeedLogic instead.
int FeedingStationWindow::ResolveSlotUnlockGemPrice(int slotIndex) {
    const FeedConfigData* config = GameDataContainer::FeedConfig();
    if (!config) return 0;
    return slotIndex == 1 ? config->Slot2UnlockGemPrice : config->Slot3UnlockGemPrice;
}

// The names must match the fields in the window's layout. All of them are optional here, so code
// that calls into one tests its handle first.
void FeedingStationWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_slotCells", _slotCells);
    fields.Optional("_feedCellContainer", _feedCellContainer);
    fields.Optional("_feedCellPrefab", _feedCellPrefab);
    fields.Optional("_shopButton", _shopButton);
    fields.Optional("_strayFeedButton", _strayFeedButton);
    fields.Optional("_farmFeedFindButton", _farmFeedFindButton);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_strayFeedTutorialArrowIndicator", _strayFeedTutorialArrowIndicator);
    fields.Optional("_farmFeedFindTutorialArrowIndicator", _farmFeedFindTutorialArrowIndicator);
}

void FeedingStationWindow::OnInitialize() {
    if (_shopButton) _shopButton->OnClick.Subscribe(this, &FeedingStationWindow::OnShopButtonClicked);
    // The click handler is a coroutine, so a lambda starts it and lets it run detached.
    if (_strayFeedButton)
        _strayFeedButton->OnClick.Subscribe(this, [this] { OnStrayFeedButtonClickedAsync().Forget(); });
    if (_farmFeedFindButton)
        _farmFeedFindButton->OnClick.Subscribe(this, [this] { OnFarmFeedFindButtonClickedAsync().Forget(); });
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    for (const auto& cell : _slotCells) {
        if (cell) cell->OnClicked.Subscribe(this, &FeedingStationWindow::HandleSlotCellClicked);
    }
    // The prefab is the template that RefreshFeedCells copies. It stays hidden itself, and the
    // copies are switched on one by one there.
    if (_feedCellPrefab) _feedCellPrefab->Object().SetActive(false);
}

void FeedingStationWindow::OnShow() {
    PlayerSaveData* save = FindCurrentSave();
    // The test keeps a second OnShow without an OnHide between from watching the save twice.
    if (save && !_playerDataChanges) _playerDataChanges = save->OnChanged.Watch([this] { Refresh(); });
    Refresh();
}

void FeedingStationWindow::OnHide() {
    // Ends the watch from OnShow, so a hidden window is not redrawn by changes of the save.
    _playerDataChanges.Run();
    // Runs on each hide, whatever closed the window. A framing begun before the pop would be lost
    // here, which is why the shortcuts frame afterwards.
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->FocusOff();
}

// Without a save the cells keep what they last showed.
void FeedingStationWindow::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    RefreshSlotCells(*save);
    RefreshFeedCells(*save);
    RefreshTutorialArrows();
}

// Cells fall into three groups around the unlocked count. With one bowl unlocked out of three,
// cell 0 shows its feed or an empty bowl, cell 1 is the next to open and shows its gem price, and
// cell 2 is locked with no price.
void FeedingStationWindow::RefreshSlotCells(const PlayerSaveData& save) {
    const FeedSaveDomain& feed = save.Feed();
    const int unlocked = feed.UnlockedSlotCount;
    for (int i = 0; i < static_cast<int>(_slotCells.size()); ++i) {
        const Handle<FeedingStationSlotCell>& cell = _slotCells[i];
        if (!cell) continue;
        if (i >= unlocked) {
            const bool isNext = i == unlocked;
            cell->SetupLocked(i, isNext ? GemText(ResolveSlotUnlockGemPrice(i)) : std::string(), isNext);
            continue;
        }
        // A bowl with no record and one whose record is empty look the same to the player.
        const FeedingStationSlotSaveRecord* slot = feed.FindStationSlot(i);
        if (!slot || slot->IsEmpty()) {
            cell->SetupEmpty(i);
            continue;
        }
        // Feed that has no row in the table still shows its count, with an empty icon path.
        const FeedData* row = GameDataContainer::FeedsByIndex().Find(slot->FeedIndex);
        cell->SetupFilled(i, row ? row->IconPath : std::string(), slot->RemainingCount);
    }
}

// Cells are pooled: the list grows to the longest feed list seen and is never cut. With five cells
// spawned and four feeds, the fifth is hidden and kept for later.
void FeedingStationWindow::RefreshFeedCells(const PlayerSaveData& save) {
    const std::vector<const FeedData*> feeds = CollectSortedFeeds();
    if (!_feedCellPrefab || !_feedCellContainer) return;
    while (_spawnedFeedCells.size() < feeds.size()) {
        const auto cell = UITemplateInstantiator::Instantiate(_feedCellPrefab, _feedCellContainer);
        // Subscribed once, at creation. Doing it in the loop below would add another handler with
        // each redraw, and one click would then act several times.
        cell->OnClicked.Subscribe(this, &FeedingStationWindow::HandleFeedCellClicked);
        _spawnedFeedCells.push_back(cell);
    }
    for (size_t k = 0; k < _spawnedFeedCells.size(); ++k) {
        const Handle<FeedCell>& cell = _spawnedFeedCells[k];
        SetActive(cell, k < feeds.size());
        if (k >= feeds.size()) continue;
        cell->Object().SetName(fmt::format("Feed{}", feeds[k]->Index));
        // A cell is not tied to one feed: its index, icon and count are set anew on each pass, by
        // its place in the sorted list.
        cell->Setup(feeds[k]->Index, feeds[k]->IconPath, save.Feed().GetInventoryCount(feeds[k]->Index));
    }
}

void FeedingStationWindow::RefreshTutorialArrows() {
    const auto point = [](const Handle<TutorialArrowIndicator>& arrow, int tutorial, const Handle<Button>& button) {
        if (!arrow) return;
        arrow->SetTargetTutorialIndex(tutorial);
        // An arrow whose button is missing or switched off would point at nothing, so it is told
        // that its context is hidden.
        arrow->SetContextVisible(button && button->Object().IsActive());
    };
    point(_strayFeedTutorialArrowIndicator, StrayFeedButtonTutorialIndex, _strayFeedButton);
    point(_farmFeedFindTutorialArrowIndicator, FarmFeedFindButtonTutorialIndex, _farmFeedFindButton);
}

// With none in store, the click offers a way to get the feed instead of placing it. Otherwise the
// feed logic picks the bowl, and of its results just the full station is told to the player.
void FeedingStationWindow::HandleFeedCellClicked(int feedIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !GameLogic::Feed().GetFeedData(feedIndex)) return;
    if (save->Feed().GetInventoryCount(feedIndex) < 1) return OpenShortcutConfirmAsync(feedIndex).Forget();
    if (GameLogic::Feed().TryRegisterFeed(*save, feedIndex).Result == FeedRegisterResult::AllSlotsFull)
        ShowToast("UI/FeedingStation/FullMessage", *this);
}

Task<> FeedingStationWindow::OpenShortcutConfirmAsync(int feedIndex) {
    const FeedData* feed = GameLogic::Feed().GetFeedData(feedIndex);
    if (!feed) co_return;
    const bool isShopFeed = feed->IsShopFeed();
    const auto spawns = SceneServices::TryGet<IFeedSpawnQuery>();
    // Shop feed can be bought at any time, but a farm shortcut needs a crop of this feed standing
    // now. Without one, or without the spawn service, the player gets a notice and no dialog.
    if (!isShopFeed && !(spawns && spawns->HasSpawnedFeed(feedIndex))) {
        ShowToast("UI/FeedingStation/FarmShortcutUnavailableMessage", *this);
        co_return;
    }
    // The window may be gone by the time the dialog has opened, so this handle is tested before
    // `this` is used again.
    const Handle<FeedingStationWindow> self(this);
    const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync();
    if (!dialog || !self) co_return;
    const std::string name = GameItem{GameItemType::Feed, 1, feedIndex}.GetDisplayName();
    if (isShopFeed) {
        dialog->SetDescriptionText(Localize("UI/FeedingStation/ShopShortcutMessage", {{"FEED", name}}));
        dialog->SetConfirmButtonText(Localize("UI/FeedingStation/ShopShortcutButton"));
        dialog->OnConfirmClicked.Subscribe(this, [this] { FollowShopShortcutAsync().Forget(); });
    } else {
        dialog->SetDescriptionText(Localize("UI/FeedingStation/FarmShortcutMessage", {{"FEED", name}}));
        dialog->SetConfirmButtonText(Localize("UI/FeedingStation/FarmShortcutButton"));
        dialog->OnConfirmClicked.Subscribe(this, [this, feedIndex] { FocusFarmFeedAsync(feedIndex).Forget(); });
    }
}

// The dialog lies over this window, and PopSelfIfTopAsync works just for the top one, so the
// dialog has to go first. Nothing after the pops touches a member, so the rest can run once the
// window is closed.
Task<> FeedingStationWindow::FocusFarmFeedAsync(int feedIndex) {
    co_await ConfirmWindow::PopIfTopAsync();
    co_await PopSelfIfTopAsync();
    const auto spawns = SceneServices::TryGet<IFeedSpawnQuery>();
    // Asked for after the pops, as the crop seen when the dialog opened may have been taken since.
    const auto position = spawns ? spawns->TryGetFocusPosition(feedIndex) : std::nullopt;
    if (!position) {
        Log::Warning("[FeedingStationWindow] 파밍 숏컷 대상 슬롯이 없습니다. FeedIndex={}", feedIndex);
        co_return;
    }
    FrameFarmSpot(*position);
}

// Bowls open strictly in order. With one unlocked, a click on cell 2 gets the notice about the
// order, cell 1 opens the unlock dialog, and cell 0 offers to take its feed back if it holds some.
void FeedingStationWindow::HandleSlotCellClicked(int slotIndex) {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const int unlocked = save->Feed().UnlockedSlotCount;
    if (slotIndex > unlocked) return ShowToast("UI/FeedingStation/SlotUnlockSequentialMessage", *this);
    if (slotIndex == unlocked) return OpenUnlockConfirmAsync().Forget();
    const FeedingStationSlotSaveRecord* slot = save->Feed().FindStationSlot(slotIndex);
    if (slot && !slot->IsEmpty()) OpenWithdrawConfirmAsync(slotIndex).Forget();
}

Task<> FeedingStationWindow::OpenWithdrawConfirmAsync(int slotIndex) {
    const Handle<FeedingStationWindow> self(this);
    const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync();
    // Looked up after the wait, since the save may have been replaced while the dialog opened.
    PlayerSaveData* save = FindCurrentSave();
    if (!dialog || !self || !save) co_return;
    // Read only now: the cats may have eaten the bowl empty while the dialog opened.
    const FeedingStationSlotSaveRecord* slot = save->Feed().FindStationSlot(slotIndex);
    const int feedIndex = slot ? slot->FeedIndex : 0;
    const int remaining = slot ? slot->RemainingCount : 0;
    const std::string message = Localize("UI/FeedingStation/WithdrawConfirmMessage") + "\n" +
                                Localize("UI/FeedingStation/WithdrawConfirmSubMessage");
    // A bowl eaten empty meanwhile still gets its dialog, but without the line that names feed and
    // count.
    if (remaining < 1) {
        dialog->SetDescriptionText(message);
        dialog->SetConfirmButtonText(Localize("UI/FeedingStation/WithdrawEmptyButton"));
    } else {
        const std::string icon = FeedIconTag(feedIndex);
        const std::string line =
            Localize("UI/FeedingStation/WithdrawConfirmButton", {{"FEED", icon}, {"COUNT", std::to_string(remaining)}});
        dialog->SetDescriptionText(message + "\n\n" + line);
        dialog->SetConfirmButtonText(fmt::format("{} x{}", icon, remaining));
    }
    // The slot goes along, not the count on the button: what is in the bowl at the confirming
    // click is what counts.
    dialog->OnConfirmClicked.Subscribe(this, [this, slotIndex] { WithdrawAsync(slotIndex).Forget(); });
}

Task<> FeedingStationWindow::WithdrawAsync(int slotIndex) {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    if (PlayerSaveData* save = held.Find()) GameLogic::Feed().WithdrawSlot(*save, slotIndex);
}

Task<> FeedingStationWindow::OpenUnlockConfirmAsync() {
    const PlayerSaveData* save = FindCurrentSave();
    // A negative price means that there is nothing to unlock, or no save, and the click ends
    // without a dialog.
    const int price = save ? FeedLogic::GetNextSlotUnlockGemPrice(save->Feed(), GameDataContainer::FeedConfig()) : -1;
    if (price < 0) co_return;
    const Handle<ConfirmWindow> dialog = co_await ConfirmWindow::TryOpenAsync();
    if (!dialog) co_return;
    dialog->SetDescriptionText(Localize("UI/FeedingStation/SlotUnlockConfirmMessage", {{"PRICE", GemText(price)}}));
    dialog->OnConfirmClicked.Subscribe(this, [this] { UnlockNextSlotAsync().Forget(); });
}

// The save is held across the pop, as in WithdrawAsync. A refusal by the feed logic leads to the
// gem shop, while a save that has gone ends the flow quietly.
Task<> FeedingStationWindow::UnlockNextSlotAsync() {
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    PlayerSaveData* save = held.Find();
    if (save && !GameLogic::Feed().TryUnlockNextSlot(*save))
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
}

// The dialog is popped first so that the shop opens over the station and not over the dialog.
Task<> FeedingStationWindow::FollowShopShortcutAsync() {
    co_await ConfirmWindow::PopIfTopAsync();
    OnShopButtonClicked();
}

void FeedingStationWindow::OnShopButtonClicked() {
    if (!UIManager::HasInstance()) return;
    // The category is prepared ahead of the push so that it is in place when the shop opens.
    ShopWindow::PrepareFeedCategoryOpen();
    UIManager::Instance()->Push(WindowIds::Shop, true, true).Forget();
}

Task<> FeedingStationWindow::PopSelfIfTopAsync() {
    if (UIManager::HasInstance()) co_await UIManager::Instance()->PopIfTop(WindowIds::FeedingStation);
}

// Pressing the button completes the tutorial step, whatever follows. Then the order matters: this
// window closes and lets go of the camera, the porch takes the camera, and the stray window comes
// up over it.
Task<> FeedingStationWindow::OnStrayFeedButtonClickedAsync() {
    GameLogic::TutorialProgress().TryCompleteStrayFeedButtonTutorial();
    if (!UIManager::HasInstance()) co_return;
    co_await PopSelfIfTopAsync();
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->FocusCamera();
    UIManager::Instance()->Push(WindowIds::StrayFeed, true, true).Forget();
}

Task<> FeedingStationWindow::OnFarmFeedFindButtonClickedAsync() {
    GameLogic::TutorialProgress().TryCompleteFarmFeedFindButtonTutorial();
    const auto spawns = SceneServices::TryGet<IFeedSpawnQuery>();
    // The spot is found before the pop, unlike in FocusFarmFeedAsync: with no crop on the farm the
    // window stays open and shows the notice. The position is a copy, so it outlives the window.
    const auto position = spawns ? spawns->TryGetAnySpawnedFarmFeedFocusPosition() : std::nullopt;
    if (!position) {
        ShowToast("UI/FeedingStation/FarmShortcutUnavailableMessage", *this);
        co_return;
    }
    co_await PopSelfIfTopAsync();
    FrameFarmSpot(*position);
}

}  // namespace qm
