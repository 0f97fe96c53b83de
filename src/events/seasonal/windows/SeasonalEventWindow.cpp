/*
 * Fills the missions, the shop and the milestone track of a seasonal event window from the event's
 * rules, and turns clicks into claims and purchases. It is one class template over the rules
 * class, built for the pinball and the spooky town; the two differ by a row of traits and by a few
 * compile-time branches. Control runs in a loop: a click calls a `Try...` method of the rules, the
 * rules raise events, and the handlers read the rules again and rebind the cells, so the window
 * keeps no copy of progress or balances. What it does remember sits in the shell: the spawned
 * cells, the milestones whose reward is still to be shown, and the package last bound.
 */
#include "events/seasonal/windows/SeasonalEventWindow.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/promotions/IapPackageCardCell.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {
namespace {

// The frame that the live events share, as against `Rules()`, which is one event's own logic. Its
// token event names the event that changed, so a listener has to compare the index.
LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

/// The kinds of item that are one thing among several, and are nothing without saying which.
bool NeedsIndex(GameItemType type) {
    switch (type) {
        case GameItemType::TileObject:
        case GameItemType::Cat:
        case GameItemType::CatSkin:
        case GameItemType::ProfileFrame:
        case GameItemType::ProfileNicknameTheme: return true;
        // A kind not listed here is complete without an index, so `ResolveRewardPreviewItem` lets
        // a negative one through for it.
        default: return false;
    }
}

}  // namespace

QM_COMPONENT(LiveOpsEventWindow_5);
QM_COMPONENT(LiveOpsEventWindow_7);

// The effect flags pick one of two places to play from, so that an action does not play twice:
// here the mission effect comes from `HandleMissionClaimClicked` and the purchase effect from
// `ExecuteShopPurchase`, while the handlers of the rules' events only refresh. A pop scale of 0
// fails the `> 1` test in `HandleCycleReset`, so the track's cells do not punch.
const SeasonalEventWindowTraits LiveOpsEventWindow_5::Traits5{
    .EventIndex = LiveOpsEventIds::SummerPinball,
    .LogName = "LiveOpsEventWindow_5",
    .TitleTerm = "UI/LiveOpsEvent/5/Title",
    .CarryoverTitleTerm = "UI/LiveOpsEvent/5/CarryoverTitle",
    .CarryoverTimerLabelTerm = "UI/LiveOpsEvent/CarryoverShop/TimerLabel",
    .PackageRequiredTerm = "UI/LiveOpsEvent/5/Shop/PackageRequired",
    .MissionTitleTerms = {"UI/LiveOpsEvent/5/Mission/1", "UI/LiveOpsEvent/5/Mission/2", "UI/LiveOpsEvent/5/Mission/3",
                          "UI/LiveOpsEvent/5/Mission/4"},
    .SpriteNumberGap = " ",
    .MilestoneGrantedSfxKey = "UI/sfx_ui_mission_complete",
    .CurrencyGainSfxKey = "UI/sfx_ui_heart_get",
    .BindsMissionCellsAtCreation = true,
    .PlaysMissionEffectOnClick = true,
    .PlaysPurchaseEffectForEveryItem = false,
    .ShowsSoldOutOverlay = false,
    .CycleResetPopScale = 0,
    .CycleResetPopSeconds = 0,
    .PackageShopIndex = 31000,
    .PackageBoughtShopIndex = 31001,
};

// The opposite choice for the effects: missions and purchases play theirs from the rules' events.
// The pop scale of 1.2 passes the `> 1` test, so the track's cells punch for 0.35 seconds at a new
// cycle unless the game tab presents it. The gap is a rich text tag, a quarter of an em wide,
// instead of a whole space.
const SeasonalEventWindowTraits LiveOpsEventWindow_7::Traits7{
    .EventIndex = LiveOpsEventIds::SpookyCatTown,
    .LogName = "LiveOpsEventWindow_7",
    .TitleTerm = "UI/LiveOpsEvent/7/Title",
    .CarryoverTitleTerm = "UI/LiveOpsEvent/7/CarryoverTitle",
    .CarryoverTimerLabelTerm = "",
    .PackageRequiredTerm = "UI/LiveOpsEvent/7/Shop/PackageRequired",
    .MissionTitleTerms = {"UI/LiveOpsEvent/7/Mission/1", "UI/LiveOpsEvent/7/Mission/2", "UI/LiveOpsEvent/7/Mission/3",
                          "UI/LiveOpsEvent/7/Mission/4"},
    .SpriteNumberGap = "<space=0.25em>",
    .MilestoneGrantedSfxKey = "",
    .CurrencyGainSfxKey = "",
    .BindsMissionCellsAtCreation = false,
    .PlaysMissionEffectOnClick = false,
    .PlaysPurchaseEffectForEveryItem = true,
    .ShowsSoldOutOverlay = true,
    .CycleResetPopScale = 1.2f,
    .CycleResetPopSeconds = 0.35f,
    .PackageShopIndex = 31002,
    .PackageBoughtShopIndex = 31003,
};

template <class Logic>
Logic& SeasonalEventWindow<Logic>::Rules() {
    // The branch not taken is discarded at compile time, which it must be, since it returns
    // another type than `Logic&`. The `else` takes whatever is not the pinball, so a third event
    // needs a branch of its own here, in `EventTokenCount` and in `RefreshMilestoneGauge`.
    if constexpr (std::is_same_v<Logic, SummerPinballEventLogic>) {
        return GameLogic::SummerPinball();
    } else {
        return GameLogic::SpookyCatTown();
    }
}

template <class Logic>
int SeasonalEventWindow<Logic>::EventTokenCount() const {
    // Each rules class names its token count in its own way; the discarded branch may call a
    // method that this `Logic` does not have.
    if constexpr (std::is_same_v<Logic, SummerPinballEventLogic>) {
        return Rules().GetBeachBallCount();
    } else {
        return Rules().GetBasketCount();
    }
}

template <class Logic>
int SeasonalEventWindow<Logic>::SeasonTokenCount() const {
    return Rules().GetSeasonToken();
}

template <class Logic>
bool SeasonalEventWindow<Logic>::HasClaimableMission() const {
    return Rules().HasClaimableMission();
}

// Life.

template <class Logic>
void SeasonalEventWindow<Logic>::BeginShowing() {
    Rules().MarkEventEntered();
    // The shop session opened here is closed by `EndShowing`; the two have to stay paired for a
    // showing.
    Rules().BeginShopSession();
}

template <class Logic>
void SeasonalEventWindow<Logic>::EndShowing() {
    Rules().EndShopSession();
}

template <class Logic>
void SeasonalEventWindow<Logic>::SubscribeLogicEvents() {
    // Dropping earlier subscriptions first makes a repeated call harmless: no handler ends up
    // registered twice.
    UnsubscribeLogicEvents();
    Logic& rules = Rules();
    rules.OnSeasonTokenChanged.Subscribe(this, &SeasonalEventWindow::HandleSeasonTokenChanged);
    rules.OnMilestoneGranted.Subscribe(this, &SeasonalEventWindow::HandleMilestoneGranted);
    rules.OnCycleReset.Subscribe(this, &SeasonalEventWindow::HandleCycleReset);
    rules.OnMissionProgressed.Subscribe(this, &SeasonalEventWindow::HandleMissionProgressed);
    rules.OnMissionRewardClaimed.Subscribe(this, &SeasonalEventWindow::HandleMissionRewardClaimed);
    rules.OnShopPurchased.Subscribe(this, &SeasonalEventWindow::HandleShopPurchased);
    Events().OnTokenChanged.Subscribe(this, &SeasonalEventWindow::HandleTokenChanged);
}

template <class Logic>
void SeasonalEventWindow<Logic>::UnsubscribeLogicEvents() {
    // Mirrors `SubscribeLogicEvents` line by line, keyed by `this`. An event added there needs its
    // line here as well, or the rules would go on calling a window that has stopped listening.
    Logic& rules = Rules();
    rules.OnSeasonTokenChanged.Unsubscribe(this);
    rules.OnMilestoneGranted.Unsubscribe(this);
    rules.OnCycleReset.Unsubscribe(this);
    rules.OnMissionProgressed.Unsubscribe(this);
    rules.OnMissionRewardClaimed.Unsubscribe(this);
    rules.OnShopPurchased.Unsubscribe(this);
    Events().OnTokenChanged.Unsubscribe(this);
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleSeasonTokenChanged(int) {
    RefreshHud();
    // Shop prices are in season tokens, so a new balance can change which items are affordable.
    // The event's own token buys nothing in these cells, which is why `HandleTokenChanged`
    // refreshes the HUD alone.
    RefreshShopCells();
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleTokenChanged(int eventIndex) {
    if (eventIndex == EventIndex()) RefreshHud();
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshHud() {
    RefreshHudTexts(EventTokenCount(), SeasonTokenCount());
}

// Rewards.

template <class Logic>
std::optional<GameItem> SeasonalEventWindow<Logic>::ResolveRewardPreviewItem(RewardType type, int rewardIndex,
                                                                             int amount) const {
    // Both kinds of token carry the event's index in place of the row's `rewardIndex`, so that the
    // item stands for this event's token and not another's.
    if (type == RewardType::SeasonToken) return GameItem{GameItemType::LiveOpsSeasonToken, amount, EventIndex()};
    // Only the pinball's beach balls can be looked at; the spooky town's baskets have no picture to buy.
    if constexpr (std::is_same_v<Logic, SummerPinballEventLogic>) {
        if (IsEventTokenReward(type)) return GameItem{GameItemType::LiveOpsToken, amount, EventIndex()};
    }
    const std::optional<GameItemType> itemType = TryToGameItemType(type);
    // Nothing can be previewed when the reward has no item type, or when its kind needs an index
    // and the row gives none. A cat with index -1 yields nothing, while a kind outside
    // `NeedsIndex` keeps its -1 and still yields an item.
    if (!itemType || (NeedsIndex(*itemType) && rewardIndex < 0)) return std::nullopt;
    return GameItem{*itemType, amount, rewardIndex};
}

template <class Logic>
std::optional<GameItem> SeasonalEventWindow<Logic>::ResolveRewardDisplayItem(RewardType type, int rewardIndex,
                                                                             int amount) const {
    // Answers for the event token in both windows before falling back to the preview's rules.
    // Names and collect effects use this wider form; the preview window and the cells' preview
    // items use the narrower one.
    if (IsEventTokenReward(type)) return GameItem{GameItemType::LiveOpsToken, amount, EventIndex()};
    return ResolveRewardPreviewItem(type, rewardIndex, amount);
}

template <class Logic>
SpriteRef SeasonalEventWindow<Logic>::ResolveRewardIcon(RewardType type, int rewardIndex) const {
    if (type == RewardType::SeasonToken)
        return GameItemLogic::GetSprite(GameItemType::LiveOpsSeasonToken, EventIndex());
    // The tokens are settled before `TryToGameItemType`, as their sprite is found by the event's
    // index and not by the row's.
    if (IsEventTokenReward(type)) return GameItemLogic::GetSprite(GameItemType::LiveOpsToken, EventIndex());
    const std::optional<GameItemType> itemType = TryToGameItemType(type);
    if (!itemType) return {};
    // A tile object comes in several palettes; its icon is the one of palette 0, the same palette
    // the purchase preview is opened with.
    if (*itemType == GameItemType::TileObject) return GameItemLogic::GetTileObjectPaletteSprite(rewardIndex, 0);
    return GameItemLogic::GetSprite(*itemType, rewardIndex);
}

template <class Logic>
std::string SeasonalEventWindow<Logic>::ResolveRewardName(RewardType type, int rewardIndex) const {
    // The amount of 1 only completes the item, since just its name is read. A reward that cannot
    // be resolved gets an empty name.
    const auto item = ResolveRewardDisplayItem(type, rewardIndex, 1);
    return item ? GameItemLogic::GetDisplayName(*item) : std::string();
}

template <class Logic>
void SeasonalEventWindow<Logic>::PlayRewardCollectEffect(const std::optional<GameItem>& reward, Vec2 start) {
    // This shows a reward and grants nothing, so leaving early loses only the effect. It does so
    // without an item, without the effect manager, or when the amount is not one that can be
    // granted for the type.
    if (!reward || !CollectEffectManager::HasInstance() || !IsGrantableAmount(reward->Type, reward->Amount)) return;
    CollectEffectManager::Instance()->PlayCollectEffect(*reward, start);
}

// The track.

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshMilestoneGauge() {
    // The gauge and the count are optional each by itself; the work is skipped only when both are
    // missing.
    if (!_milestoneProgressSlider && !_milestoneCountText) return;
    Logic& rules = Rules();
    int count = 0;
    if constexpr (std::is_same_v<Logic, SummerPinballEventLogic>) {
        count = rules.GetCumulativeShots();
    } else {
        count = rules.GetCumulativeKnocks();
    }
    std::vector<int> thresholds;
    // The thresholds go on in the order the rules list them, and `ResolveMilestoneTrackFill` needs
    // that order to be ascending.
    for (const Milestone* milestone : rules.GetMilestones()) thresholds.push_back(milestone->Threshold);
    if (_milestoneCountText) _milestoneCountText->SetText(fmt::format("{}", count));
    if (_milestoneProgressSlider) {
        // The slider holds the filled share of the track, not the count: the cells stand evenly
        // while their thresholds need not, so the count cannot be its value directly. Setting it
        // without notifying keeps a refresh from looking like input to the slider's listeners.
        _milestoneProgressSlider->SetRange(0, 1);
        _milestoneProgressSlider->SetValueWithoutNotify(ResolveMilestoneTrackFill(count, thresholds));
    }
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshMilestones() {
    Logic& rules = Rules();
    const auto milestones = rules.GetMilestones();
    RefreshMilestoneGauge();
    for (size_t i = 0; i < _milestoneCells.size(); ++i) {
        const auto& cell = _milestoneCells[i];
        if (!cell) continue;
        // Cells and milestones are matched by position, and surplus cells are hidden. With five
        // cells and three milestones, cells 3 and 4 (counted from 0) go inactive and are not
        // bound.
        SetActive(cell, i < milestones.size());
        if (i >= milestones.size()) continue;
        const Milestone& milestone = *milestones[i];
        const int rewardIndex = rules.ResolveMilestoneRewardIndex(milestone);
        // The rules count a milestone as claimed as soon as it is granted, but its check waits
        // while the game tab still has the reward to show. The threshold stays in
        // `_unharvestedMilestoneThresholds` for that time.
        const bool isClaimed = rules.IsMilestoneClaimed(milestone.Threshold) &&
                               !_unharvestedMilestoneThresholds.contains(milestone.Threshold);
        cell->Bind(milestone.Threshold, ResolveRewardIcon(milestone.RewardType, rewardIndex), milestone.RewardAmount,
                   isClaimed, ResolveRewardPreviewItem(milestone.RewardType, rewardIndex, milestone.RewardAmount));
    }
}

template <class Logic>
Vec2 SeasonalEventWindow<Logic>::ResolveMilestoneScreenPosition(int threshold) const {
    const auto found =
        std::ranges::find_if(_milestoneCells, [&](const auto& c) { return c && c->Threshold() == threshold; });
    // A threshold without a cell hands null to `ScreenCenterOf`; the end iterator must not be
    // dereferenced.
    return UIRect::ScreenCenterOf(found == _milestoneCells.end() ? nullptr : found->Get());
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleMilestoneGranted(int threshold, const Milestone& milestone) {
    // The game tab is asked first. If it takes the milestone, it shows the reward itself, so the
    // sound and the collect effect below are skipped; otherwise they play at once from the
    // milestone's cell.
    if (_gameTab && _gameTab->TryStageMilestonePresentation(threshold)) {
        // Has to come before the refresh, which would otherwise already draw the cell as claimed
        // and give the reward away ahead of its presentation.
        _unharvestedMilestoneThresholds.insert(threshold);
        RefreshMilestones();
        return;
    }
    if (!Shape().MilestoneGrantedSfxKey.empty()) PlaySfx(Shape().MilestoneGrantedSfxKey);
    const int rewardIndex = Rules().ResolveMilestoneRewardIndex(milestone);
    PlayRewardCollectEffect(ResolveRewardDisplayItem(milestone.RewardType, rewardIndex, milestone.RewardAmount),
                            ResolveMilestoneScreenPosition(threshold));
    RefreshMilestones();
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleCycleReset() {
    // Thresholds can repeat from one cycle to the next, so one left over from the old cycle would
    // hold back the check of its namesake in the new one. It is cleared before the game tab is
    // asked, so that it happens on both paths.
    _unharvestedMilestoneThresholds.clear();
    // When the game tab presents the reset, the cells are left untouched here, neither popped nor
    // refreshed.
    if (_gameTab && _gameTab->TryPresentCycleReset()) return;
    if (Shape().CycleResetPopScale > 1) {
        for (const auto& cell : _milestoneCells)
            if (cell) cell->PlayResetPop(Shape().CycleResetPopScale, Shape().CycleResetPopSeconds);
    }
    RefreshMilestones();
}

// Missions.

template <class Logic>
std::string SeasonalEventWindow<Logic>::ResolveMissionTitle(int missionIndex) const {
    const auto& terms = Shape().MissionTitleTerms;
    // Mission indices count from 1: mission 1 reads `terms[0]` and mission 4 reads `terms[3]`,
    // while 0 or 5 gives an empty title.
    if (missionIndex < 1 || missionIndex > std::ssize(terms)) return {};
    return Localize(terms[static_cast<size_t>(missionIndex - 1)]);
}

template <class Logic>
SpriteRef SeasonalEventWindow<Logic>::ResolveMissionIcon(MissionType type) const {
    // The enum's value is the position in the icon array, so the order of `MissionType` and that
    // of the icons must agree. A value past the end gives an empty sprite.
    const auto index = static_cast<size_t>(type);
    return index < _missionIcons.size() ? _missionIcons[index] : SpriteRef();
}

template <class Logic>
void SeasonalEventWindow<Logic>::RebuildMissionCells() {
    DestroyObjects(_spawnedMissionCells);
    if (!_missionCellTemplate || !_missionCellRoot) return;
    for (const Mission* mission : Rules().GetMissions()) {
        const auto clone = UITemplateInstantiator::Instantiate(_missionCellTemplate, _missionCellRoot);
        const auto cell = clone ? clone->template GetComponent<SeasonalMissionCell>() : nullptr;
        if (!cell) continue;
        clone->SetName(fmt::format("Mission{}", mission->MissionIndex));
        // This first binding gives the cell its `MissionIndex`, by which `RefreshMissionCells`
        // finds its mission in this mode. Progress and the click callbacks follow in the refresh
        // that ends this method.
        if (Shape().BindsMissionCellsAtCreation) {
            cell->Bind({.MissionIndex = mission->MissionIndex,
                        .Title = ResolveMissionTitle(mission->MissionIndex),
                        .Icon = ResolveMissionIcon(mission->MissionType),
                        .TargetAmount = Rules().GetMissionTargetAmount(mission->MissionIndex),
                        .RewardAmount = mission->RewardAmount},
                       nullptr, nullptr);
        }
        _spawnedMissionCells.push_back(cell);
    }
    RefreshMissionCells();
}

template <class Logic>
void SeasonalEventWindow<Logic>::BindMissionCell(SeasonalMissionCell& cell, const Mission& mission) {
    const Logic& rules = Rules();
    const int index = mission.MissionIndex;
    const int current = rules.GetMissionProgress(index);
    const int target = rules.GetMissionTargetAmount(index);
    // Decides between claimable and exhausted. With a daily limit of 1 and a target of 10,
    // progress 10 is claimable at first; once the rules no longer allow the claim, the same 10 of
    // 10 reads as exhausted. A limit of 0 is never exhausted, however far the progress goes.
    const bool isClaimable = rules.IsMissionClaimableNow(index);
    cell.Bind(
        {.MissionIndex = index,
         .Title = ResolveMissionTitle(index),
         .Icon = ResolveMissionIcon(mission.MissionType),
         .CurrentAmount = current,
         .TargetAmount = target,
         .RewardAmount = mission.RewardAmount,
         .IsClaimableNow = isClaimable,
         .IsDailyExhausted = mission.DailyClaimLimit >= 1 && current >= target && !isClaimable,
         .IsShortcutInteractable = CanHandleMissionShortcut(mission.MissionType)},
        [this](int i) { HandleMissionClaimClicked(i); }, [this](int i) { HandleMissionShortcutClicked(i); });
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshMissionCells() {
    const auto missions = Rules().GetMissions();
    for (size_t i = 0; i < _spawnedMissionCells.size(); ++i) {
        const auto& cell = _spawnedMissionCells[i];
        if (!cell) continue;
        const Mission* mission = nullptr;
        // Cells bound at creation are matched by mission index, so a change in the rules' order
        // cannot swap them. The others know no index before their first binding and go by
        // position. A cell that finds no mission keeps what it last showed.
        if (Shape().BindsMissionCellsAtCreation) {
            const auto found = std::ranges::find_if(
                missions, [&](const Mission* m) { return m->MissionIndex == cell->MissionIndex(); });
            mission = found == missions.end() ? nullptr : *found;
        } else if (i < missions.size()) {
            mission = missions[i];
        }
        if (mission) BindMissionCell(*cell, *mission);
    }
    // Runs even when no cell was spawned, because the dot asks the rules and not the cells.
    RefreshMissionTabRedDot();
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshMissionTabRedDot() {
    SetActive(_missionTabRedDot, Rules().HasClaimableMission());
}

template <class Logic>
Vec2 SeasonalEventWindow<Logic>::ResolveMissionScreenPosition(int missionIndex) const {
    const auto found = std::ranges::find_if(_spawnedMissionCells,
                                            [&](const auto& c) { return c && c->MissionIndex() == missionIndex; });
    return UIRect::ScreenCenterOf(found == _spawnedMissionCells.end() ? nullptr : found->Get());
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleMissionClaimClicked(int missionIndex) {
    // Read before the claim changes anything, so the effect starts from where the clicked cell
    // stood.
    const Vec2 start = ResolveMissionScreenPosition(missionIndex);
    const Mission* mission = Rules().FindMission(missionIndex);
    // A refused claim ends here, with no effect and no refresh.
    if (!mission || !Rules().TryClaimMissionReward(missionIndex)) return;
    if (Shape().PlaysMissionEffectOnClick)
        PlayRewardCollectEffect(ResolveRewardDisplayItem(mission->RewardType, GameItem::NoIndex, mission->RewardAmount),
                                start);
    RefreshMissionCells();
    RefreshHud();
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleMissionProgressed(int) {
    RefreshMissionCells();
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleMissionRewardClaimed(int missionIndex) {
    // The counterpart of the effect in `HandleMissionClaimClicked`; the same flag, tested the
    // other way round, keeps a claim from playing it twice. The refreshes run in either mode.
    if (!Shape().PlaysMissionEffectOnClick) {
        if (const Mission* mission = Rules().FindMission(missionIndex))
            PlayRewardCollectEffect(
                ResolveRewardDisplayItem(mission->RewardType, GameItem::NoIndex, mission->RewardAmount),
                ResolveMissionScreenPosition(missionIndex));
    }
    RefreshMissionCells();
    RefreshHud();
}

template <class Logic>
std::optional<LiveOpsMissionShortcut> SeasonalEventWindow<Logic>::ShortcutOf(MissionType type) {
    switch (type) {
        case MissionType::FeedCat: return LiveOpsMissionShortcut::FeedingStation;
        case MissionType::UpgradeFacility: return LiveOpsMissionShortcut::MoleWorkshop;
        case MissionType::PlayGame: return LiveOpsMissionShortcut::CorePlay;
        // A mission of another type has no place to lead to, and the empty result goes to
        // `TakeShortcut` as it is.
        default: return std::nullopt;
    }
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleMissionShortcutClicked(int missionIndex) {
    const Mission* mission = Rules().FindMission(missionIndex);
    if (!mission) return;
    // When the shortcut is not taken the window stays, so the cells are bound again to bring their
    // shortcut state up to date.
    if (!TakeShortcut(ShortcutOf(mission->MissionType))) RefreshMissionCells();
}

// The shop.

template <class Logic>
std::vector<const typename Logic::ShopItem*> SeasonalEventWindow<Logic>::BuildVisibleShopItems(
    bool packageBought) const {
    // A local list of pointers: the filter below drops entries from it without touching the rules'
    // own data.
    std::vector<const ShopItem*> items = Rules().GetShopItems();
    // In the carry-over mode `RefreshPackageArea` offers no package, so items that require it are
    // left out unless it was bought. While the event runs they stay in the list and are shown
    // locked.
    if (IsCarryoverShop() && !packageBought)
        std::erase_if(items, [](const ShopItem* item) { return item->RequirePackage; });
    return items;
}

template <class Logic>
void SeasonalEventWindow<Logic>::EnsureShopCellCount(int required) {
    if (!_shopCellTemplate || !_shopCellRoot) return;
    while (std::ssize(_spawnedShopCells) < required) {
        const auto clone = UITemplateInstantiator::Instantiate(_shopCellTemplate, _shopCellRoot);
        const auto cell = clone ? clone->template GetComponent<SeasonalShopCell>() : nullptr;
        // Leaving the loop is essential: with no cell added, the count would never reach
        // `required`.
        if (!cell) break;
        _spawnedShopCells.push_back(cell);
    }
    // Trims from the back, so the earlier cells are kept and merely rebound. With eight cells and
    // six required, the last two are destroyed.
    while (std::ssize(_spawnedShopCells) > required) {
        DestroyObject(_spawnedShopCells.back());
        _spawnedShopCells.pop_back();
    }
}

template <class Logic>
void SeasonalEventWindow<Logic>::RebuildShopCells() {
    // Starts again from no cells, where `RefreshShopCells` alone would reuse those already there.
    DestroyObjects(_spawnedShopCells);
    RefreshShopCells();
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshShopCells() {
    const Logic& rules = Rules();
    // Read once for the whole refresh, so that the list of items and their locks go by the same
    // answer.
    const bool packageBought = rules.IsPackagePurchased();
    const auto items = BuildVisibleShopItems(packageBought);
    EnsureShopCellCount(static_cast<int>(items.size()));
    const int balance = rules.GetSeasonToken();
    const std::string lockedLabel = Localize(Shape().PackageRequiredTerm);
    // Bounded by both counts, as `EnsureShopCellCount` may stop short of the number of items.
    for (size_t i = 0; i < items.size() && i < _spawnedShopCells.size(); ++i) {
        const auto& cell = _spawnedShopCells[i];
        if (!cell) continue;
        const ShopItem& item = *items[i];
        cell->Object().SetName(fmt::format("ShopItem{}", item.ShopItemIndex));
        const int count = rules.GetShopPurchaseCount(item.ShopItemIndex);
        // A limit of 0 means no limit; with a limit of 3, the third purchase sells the item out.
        // Only this takes the click away: a locked or unaffordable item can still be opened, and
        // the overlay appears just where the traits ask for it.
        const bool isSoldOut = item.PurchaseLimit > 0 && count >= item.PurchaseLimit;
        cell->Bind({.ShopItemIndex = item.ShopItemIndex,
                    .ItemName = ResolveRewardName(item.RewardType, item.RewardIndex),
                    .RewardAmount = item.RewardAmount,
                    .ItemIcon = ResolveRewardIcon(item.RewardType, item.RewardIndex),
                    .RewardItem = ResolveRewardPreviewItem(item.RewardType, item.RewardIndex, item.RewardAmount),
                    .Cost = item.CostSeasonToken,
                    .CostDisplayText = BuildSeasonTokenAmountText(item.CostSeasonToken),
                    .PurchaseLimit = item.PurchaseLimit,
                    .PurchaseCount = count,
                    .IsClickable = !isSoldOut,
                    .IsSoldOut = isSoldOut && Shape().ShowsSoldOutOverlay,
                    .IsAffordable = balance >= item.CostSeasonToken,
                    .IsUnlocked = !item.RequirePackage || packageBought,
                    .LockedLabel = lockedLabel},
                   [this](int index) { HandleShopBuyClicked(index); });
    }
    RefreshPackageArea();
}

template <class Logic>
void SeasonalEventWindow<Logic>::RefreshPackageArea() {
    // Without a package card there is no slot to fill, and nothing to say about it.
    if (!PackageCard() || IsCarryoverShop()) return;
    const int shopIndex = Rules().IsPackagePurchased() ? Shape().PackageBoughtShopIndex : Shape().PackageShopIndex;
    // Refreshes are frequent, so the card is set up only when the product changes. Buying the
    // package in window 5 moves the index from 31000 to 31001, which passes this test once and
    // binds the follow-up offer.
    if (shopIndex == _boundPackageShopIndex) return;
    // Bound even when the product is missing: one line a showing, not one at every refresh.
    _boundPackageShopIndex = shopIndex;
    const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(shopIndex);
    if (!product) {
        Log::Error("[{}] 패키지 상품 데이터를 찾을 수 없다. ShopIndex={}", Shape().LogName, shopIndex);
        SetActive(PackageCard(), false);
        return;
    }
    // Brings the card back if an earlier product was missing and hid it.
    SetActive(PackageCard(), true);
    PackageCard()->Setup(product, {}, fmt::format("UI/LiveOpsEvent/{}/Package/{}/Title", EventIndex(), shopIndex));
}

template <class Logic>
Vec2 SeasonalEventWindow<Logic>::ResolveShopCellScreenPosition(int shopItemIndex) const {
    const auto found = std::ranges::find_if(_spawnedShopCells,
                                            [&](const auto& c) { return c && c->ShopItemIndex() == shopItemIndex; });
    return UIRect::ScreenCenterOf(found == _spawnedShopCells.end() ? nullptr : found->Get());
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleShopBuyClicked(int shopItemIndex) {
    // The click does not wait for the preview: the task is started and let go, and it logs its own
    // failures.
    OpenShopPurchasePreviewAsync(shopItemIndex).Forget();
}

template <class Logic>
Task<> SeasonalEventWindow<Logic>::OpenShopPurchasePreviewAsync(int shopItemIndex) {
    const ShopItem* item = Rules().FindShopItem(shopItemIndex);
    if (!item) {
        Log::Error("[{}] 상점 아이템 {} 데이터를 찾지 못해 미리보기를 열 수 없다.", Shape().LogName, shopItemIndex);
        co_return;
    }
    const bool isUnlocked = Rules().IsShopItemUnlocked(shopItemIndex);
    const auto preview = ResolveRewardPreviewItem(item->RewardType, item->RewardIndex, item->RewardAmount);
    // Without a preview there is nothing to confirm in. A locked item then does nothing, while an
    // unlocked one is bought straight away.
    if (!preview) {
        if (!isUnlocked) {
            Log::Warning("[{}] 잠긴 상점 아이템 {}({}) 미리보기 해석 실패 — 창을 열지 않는다.", Shape().LogName,
                         shopItemIndex, EnumName(item->RewardType));
            co_return;
        }
        Log::Warning("[{}] 상점 아이템 {}({}) 미리보기 해석 실패 — 즉시 구매로 폴백.", Shape().LogName, shopItemIndex,
                     EnumName(item->RewardType));
        ExecuteShopPurchase(shopItemIndex);
        co_return;
    }
    Handle<PreviewWindow> window;
    if (isUnlocked) {
        // Copied into locals so that the price callback holds plain values and depends on neither
        // this window nor the item's row.
        const int eventIndex = EventIndex();
        const int cost = item->CostSeasonToken;
        // The preview may outlive this showing: it reaches the window through a handle.
        const Handle<SeasonalEventWindow> self = Handle(this);
        // The purchase callback reports false when the window is gone, and nothing is bought. The
        // preview is told that the handler plays its own collect effect, since
        // `ExecuteShopPurchase` or `HandleShopPurchased` takes care of that.
        window = co_await PreviewWindow::OpenPurchasePreviewAsync({
            .Item = *preview,
            .Price = [eventIndex, cost] { return GameItem{GameItemType::LiveOpsSeasonToken, cost, eventIndex}; },
            .Purchase = [self, shopItemIndex] { return self && self->ExecuteShopPurchase(shopItemIndex); },
            .PreviewCatId = 0,
            .RewardAmount = item->RewardAmount,
            .HandlerPlaysOwnCollectEffect = true,
            .PaletteId = 0,
        });
    } else {
        // A locked item may be looked at but not bought, so this preview gets no price and no
        // purchase callback.
        window = co_await PreviewWindow::OpenJustPreviewAsync(*preview, true);
    }
    if (!window) Log::Error("[{}] 상점 미리보기 창을 열지 못했다. ShopItemIndex={}", Shape().LogName, shopItemIndex);
}

template <class Logic>
bool SeasonalEventWindow<Logic>::ExecuteShopPurchase(int shopItemIndex) {
    // The rules have the last word on a purchase; a refusal changes nothing here, and the false
    // goes back to the preview.
    if (!Rules().TryPurchaseShopItem(shopItemIndex)) return false;
    if (!Shape().PlaysPurchaseEffectForEveryItem) PlayPurchaseFeedback(shopItemIndex);
    RefreshHud();
    RefreshShopCells();
    return true;
}

template <class Logic>
void SeasonalEventWindow<Logic>::PlayPurchaseFeedback(int shopItemIndex) {
    const ShopItem* item = Rules().FindShopItem(shopItemIndex);
    // Window 5 celebrates coins and gems alone; other purchases just refresh.
    if (!item || (item->RewardType != RewardType::Coin && item->RewardType != RewardType::Gem)) return;
    if (!Shape().CurrencyGainSfxKey.empty()) PlaySfx(Shape().CurrencyGainSfxKey);
    const auto reward = ResolveRewardPreviewItem(item->RewardType, item->RewardIndex, item->RewardAmount);
    if (reward && CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect(*reward, ResolveShopCellScreenPosition(shopItemIndex));
}

template <class Logic>
void SeasonalEventWindow<Logic>::HandleShopPurchased(int shopItemIndex) {
    // Plays here for any item whose reward can be shown, in place of `PlayPurchaseFeedback`, which
    // the same flag switches off. The display form is used, so event tokens are covered too.
    if (Shape().PlaysPurchaseEffectForEveryItem) {
        if (const ShopItem* item = Rules().FindShopItem(shopItemIndex))
            PlayRewardCollectEffect(ResolveRewardDisplayItem(item->RewardType, item->RewardIndex, item->RewardAmount),
                                    ResolveShopCellScreenPosition(shopItemIndex));
    }
    RefreshShopCells();
}

// The method bodies live in this source file, so both windows' versions have to be instantiated
// here; another event needs its own line, or its window will not link.
template class SeasonalEventWindow<SummerPinballEventLogic>;
template class SeasonalEventWindow<SpookyCatTownEventLogic>;

}  // namespace qm
