/*
 * Runs the rules seasonal events share: daily missions, milestones paid by play count, the season
 * token and the shop. The event's progress record holds the state, and the event's description
 * supplies its index and the fields that differ from one event to another. Queries read the record
 * if it exists, while most changes go through the call that may create it. A change marks the save
 * dirty, and many raise an event for listeners as well. Missions, milestones and purchases all pay
 * out through GrantReward, whose result decides whether a mission claim or a purchase is counted.
 */
#include "events/seasonal/SeasonalEventLogic.h"

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "events/frame/AlternativeMissionSlotLogic.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/SortedRows.h"
#include "logic/items/GameItemLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

LiveOpsEventLogic& Frame() {
    return GameLogic::LiveOpsEvent();
}

/// The progress keeps the count of row n of a table as entry n - 1.
int CountOf(const std::vector<int>& counts, int index) {
    // Row 1 is entry 0. A row past the end of the list, such as one added to the table after the
    // list was sized, reads as 0.
    return index >= 1 && index <= std::ssize(counts) ? counts[index - 1] : 0;
}

// Sizes the list to the table before handing out the entry, so a new row starts at 0. The
// reference lasts only until the list is next resized, and an index outside the table throws from
// at().
int& CountIn(std::vector<int>& counts, int index, const auto& table) {
    counts.resize(HighestKey(table));
    return counts.at(index - 1);
}

// A cat skin with a negative index names no fixed skin; ResolveMilestoneRewardIndex picks one by
// how many have been granted so far.
template <class RewardType>
bool IsCostumeOfTheCycle(const SeasonalMilestoneData<RewardType>& milestone) {
    return milestone.RewardType == RewardType::CatSkin && milestone.RewardIndex < 0;
}

}  // namespace

// For queries: it may return null, which the callers read as zero, unclaimed or not purchased.
template <class P, class R, class M>
std::shared_ptr<P> SeasonalEventLogic<P, R, M>::GetProgressOrNull() const {
    return Frame().FindProgress<P>(_event.EventIndex);
}

// For changes: besides creating the record it may sync it into a new period, so conditions checked
// before the call may no longer hold after it.
template <class P, class R, class M>
std::shared_ptr<P> SeasonalEventLogic<P, R, M>::GetOrCreateProgress() {
    return Frame().GetOrCreateProgress<P>(_event.EventIndex);
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsParticipationAllowed() const {
    const auto record = Frame().GetLiveOpsSaveDataForEvent(_event.EventIndex);
    // What was completed in an earlier period does not keep the player out of this one.
    const bool isCompleted = record && record->IsEventCompleted &&
                             !Frame().HasPeriodRolledOver(_event.EventIndex, ServerTimeProvider::UtcNow());
    return !isCompleted && Frame().IsParticipationAllowed(_event.EventIndex);
}

// The entered flag has to be set first, because AddMissionProgress ignores a player who has not
// entered and the login credit below would be lost. The separate login check covers a day whose
// reset ran before the player entered.
template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::MarkEventEntered() {
    const auto progress = IsParticipationAllowed() ? GetOrCreateProgress() : nullptr;
    if (!progress) return;
    if (!std::exchange(progress->HasEnteredEvent, true)) LiveOpsEventLogic::MarkDirty();
    EnsureDailyReset();
    EnsureLoginMissionCredited();
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::EnsureDailyReset() {
    const auto progress = GetOrCreateProgress();
    const std::string today = Clock::Now().Format("yyyy-MM-dd");
    // The exchange stores today's date as it compares, so a second call on the same day stops
    // here. Any different date resets, an earlier one included.
    if (!progress || std::exchange(progress->LastDailyResetDate, today) == today) return;
    progress->MissionProgress.assign(HighestKey(Tables().Missions), 0);
    progress->MissionClaimedToday = progress->MissionProgress;
    // The choice comes before the login credit, since AddMissionProgress skips missions that are
    // not visible today.
    SelectAlternativeSlotMission(*progress);
    LiveOpsEventLogic::MarkDirty();
    AddMissionProgress(M::Login, 1);
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::EnsureLoginMissionCredited() {
    for (const auto& [index, mission] : Tables().Missions) {
        // Progress alone is not enough: an endless login mission with target 1 is back at 0 after
        // its claim, and only the claim count of 1 shows that today's login was already credited.
        // One call is enough for all login missions, as AddMissionProgress goes by type.
        const bool isUntouched = GetMissionProgress(index) <= 0 && GetMissionClaimedToday(index) == 0;
        if (mission.MissionType == M::Login && isUntouched) return AddMissionProgress(M::Login, 1);
    }
}

// A slot is alternative when two or more missions share it; only one of them is shown on a given
// day.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsAlternativeSlot(int slotIndex) const {
    int rows = 0;
    for (const auto& [index, mission] : Tables().Missions) rows += mission.SlotIndex == slotIndex;
    return rows > 1;
}

// Prefers the upgrade mission on days that offer it and otherwise takes the lowest index among the
// alternatives. The result is 0 when no slot is shared, which IsMissionVisibleToday reads as no
// choice made.
template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::SelectAlternativeSlotMission(P& progress) const {
    const bool offersUpgrade = !AlternativeMissionSlotLogic::IsRepairSlotNow();
    int lowest = 0, upgrade = 0;
    for (const auto& [index, mission] : Tables().Missions) {
        if (!IsAlternativeSlot(mission.SlotIndex)) continue;
        if (lowest == 0 || index < lowest) lowest = index;
        if (offersUpgrade && mission.MissionType == M::UpgradeFacility) upgrade = index;
    }
    progress.AlternativeSlotMissionIndex = upgrade > 0 ? upgrade : lowest;
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsMissionVisibleToday(const Mission& mission) const {
    if (!IsAlternativeSlot(mission.SlotIndex)) return true;
    if (const auto progress = GetProgressOrNull(); progress && progress->AlternativeSlotMissionIndex > 0) {
        return mission.MissionIndex == progress->AlternativeSlotMissionIndex;
    }
    // Without a stored choice the lowest index in the slot wins: of missions 3 and 5 in one slot,
    // 3 is shown.
    for (const auto& [index, other] : Tables().Missions) {
        if (other.SlotIndex == mission.SlotIndex && index < mission.MissionIndex) return false;
    }
    return true;
}

template <class P, class R, class M>
auto SeasonalEventLogic<P, R, M>::GetMissions() const -> std::vector<const Mission*> {
    auto missions = SortedRows(Tables().Missions);
    std::erase_if(missions, [this](const Mission* mission) { return !IsMissionVisibleToday(*mission); });
    // Stable, so missions of the same slot keep the order SortedRows gave them.
    std::ranges::stable_sort(missions, {}, &Mission::SlotIndex);
    return missions;
}

template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::GetMissionProgress(int missionIndex) const {
    const auto progress = GetProgressOrNull();
    return progress ? CountOf(progress->MissionProgress, missionIndex) : 0;
}

template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::GetMissionClaimedToday(int missionIndex) const {
    const auto progress = GetProgressOrNull();
    return progress ? CountOf(progress->MissionClaimedToday, missionIndex) : 0;
}

// The target is looked up by today's claim count, so it can change with each claim.
template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::GetMissionTargetAmount(int missionIndex) const {
    const Mission* mission = FindMission(missionIndex);
    return mission ? mission->GetTargetAmount(GetMissionClaimedToday(missionIndex)) : 0;
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsMissionClaimableNow(int missionIndex) const {
    const Mission* mission = FindMission(missionIndex);
    // A claim limit below 1 means no limit. A limited mission stops being claimable once today's
    // claims reach the limit, however high its progress.
    return mission && GetMissionProgress(missionIndex) >= GetMissionTargetAmount(missionIndex) &&
           (mission->DailyClaimLimit < 1 || GetMissionClaimedToday(missionIndex) < mission->DailyClaimLimit) &&
           IsParticipationAllowed();
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::HasClaimableMission() const {
    return std::ranges::any_of(GetMissions(),
                               [this](const Mission* mission) { return IsMissionClaimableNow(mission->MissionIndex); });
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::AddMissionProgress(M type, int amount) {
    // The cheap refusals come first, so a call that cannot count does not create a record.
    const auto progress = amount > 0 && IsParticipationAllowed() ? GetOrCreateProgress() : nullptr;
    if (!progress || !progress->HasEnteredEvent) return;

    bool hasChanged = false;
    for (const auto& [index, mission] : Tables().Missions) {
        if (mission.MissionType != type || !IsMissionVisibleToday(mission)) continue;
        // A limited mission stops at its current target and drops the rest: 4 of 5 plus 3 gives 5.
        // An endless one goes on to 7, and its surplus serves the next claim.
        const int cap = mission.DailyClaimLimit != 0 ? GetMissionTargetAmount(index) : std::numeric_limits<int>::max();
        int& count = CountIn(progress->MissionProgress, index, Tables().Missions);
        if (count >= cap) continue;
        count = std::min(cap, SaturatingAdd(count, amount));
        hasChanged = true;
        OnMissionProgressed.Raise(index);
    }
    if (hasChanged) LiveOpsEventLogic::MarkDirty();
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::TryClaimMissionReward(int missionIndex) {
    // The sync may start a new period, in which nothing is claimable yet, so the question is asked again.
    const auto progress = IsMissionClaimableNow(missionIndex) ? GetOrCreateProgress() : nullptr;
    if (!progress || !IsMissionClaimableNow(missionIndex)) return false;
    const Mission& mission = *FindMission(missionIndex);
    // Read before the claim is counted, because the count selects the target. An endless mission
    // at 7 with target 5 is left with 2.
    const int target = GetMissionTargetAmount(missionIndex);
    // The grant comes before the claim is counted, so a failed one leaves the mission claimable
    // for another try.
    if (!GrantReward(mission.RewardType, GameItem::NoIndex, mission.RewardAmount)) {
        Log::Error("[{}] 일일 미션 보상 지급 실패 — 미션을 소진하지 않는다. MissionIndex={}", _event.LogName,
                   missionIndex);
        return false;
    }
    ++CountIn(progress->MissionClaimedToday, missionIndex, Tables().Missions);
    // A limited mission counts on towards its next step; an endless one carries its surplus over.
    if (mission.DailyClaimLimit == 0) CountIn(progress->MissionProgress, missionIndex, Tables().Missions) -= target;
    LiveOpsEventLogic::MarkDirty();
    OnMissionRewardClaimed.Raise(missionIndex);
    return true;
}

template <class P, class R, class M>
auto SeasonalEventLogic<P, R, M>::GetMilestones() const -> std::vector<const Milestone*> {
    return SortedRows(Tables().Milestones);
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsMilestoneClaimed(int threshold) const {
    const auto progress = GetProgressOrNull();
    return progress && progress->IsMilestoneClaimed(threshold);
}

// The turn is the number of cycle costumes granted before this one. With two granted and the
// milestone open, the turn is 2; once it is granted the count is 3, but the claimed mark takes one
// off, so the same costume stays on show until the cycle resets. The floor of 0 covers a claimed
// milestone whose missing costume was not counted.
template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::ResolveMilestoneRewardIndex(const Milestone& milestone) const {
    if (!IsCostumeOfTheCycle(milestone)) return milestone.RewardIndex;
    const auto progress = GetProgressOrNull();
    const int turn = progress ? progress->Milestone30GrantCount - progress->IsMilestoneClaimed(milestone.Threshold) : 0;
    return P().ResolveCostumeSkinIndex(std::max(0, turn));
}

// Counts one play, pays the milestones it reaches and closes the cycle at its last play.
// Milestones must be handled before ResetCycle: with 30 plays in a cycle, the 30th first pays a
// milestone at 30 and only then resets. Listeners hear the count before any milestone, and the
// reset last.
template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::CountPlay(P& progress, const Event<int>& onCounted) {
    const int count = progress.*_event.PlayCount = SaturatingAdd(progress.*_event.PlayCount, 1);
    LiveOpsEventLogic::MarkDirty();
    onCounted.Raise(count);
    ProcessMilestones(progress, count);
    if (count < _event.PlaysInCycle) return;
    progress.ResetCycle();
    LiveOpsEventLogic::MarkDirty();
    OnCycleReset.Raise();
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::ProcessMilestones(P& progress, int count) {
    // Goes through all thresholds up to the count and not just an exact match, so a milestone
    // passed earlier but left unclaimed is paid now.
    for (const Milestone* milestone : GetMilestones()) {
        if (milestone->Threshold > count || progress.IsMilestoneClaimed(milestone->Threshold)) continue;
        // Resolved before the grant count and the claimed mark change, since both feed the turn.
        // Raising the count first would move from turn 2 to turn 3 and pass over a costume.
        const int index = ResolveMilestoneRewardIndex(*milestone);
        // When no costume resolves, the event's setting decides whether the turn is used up or the
        // same turn is tried again next time.
        if (IsCostumeOfTheCycle(*milestone) && (index >= 0 || _event.CountsMissingCostume)) {
            progress.Milestone30GrantCount = SaturatingAdd(progress.Milestone30GrantCount, 1);
        }
        progress.MarkMilestoneClaimed(milestone->Threshold);
        if (!GrantReward(milestone->RewardType, index, milestone->RewardAmount)) {
            Log::Error("[{}] 마일스톤 보상 지급 실패 — 이미 도달 마킹돼 재지급되지 않는다. Threshold={}",
                       _event.LogName, milestone->Threshold);
        }
        LiveOpsEventLogic::MarkDirty();
        OnMilestoneGranted.Raise(milestone->Threshold, *milestone);
        Analytics::Track(AnalyticsEvents::LiveopsStageReach(_event.EventIndex, milestone->Threshold,
                                                            EnumName(milestone->RewardType), milestone->RewardAmount,
                                                            CurrentSave().Level()));
    }
}

template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::GetSeasonToken() const {
    const auto progress = GetProgressOrNull();
    return progress ? progress->SeasonTokenBalance : 0;
}

// An amount below 1 is refused with false, before any record is created.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::AddSeasonToken(int amount) {
    const auto progress = amount >= 1 ? GetOrCreateProgress() : nullptr;
    if (progress) SetSeasonToken(*progress, SaturatingAdd(progress->SeasonTokenBalance, amount));
    return progress != nullptr;
}

// A negative amount is refused, as subtracting it would raise the balance. Nothing is taken when
// the balance falls short.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::SpendSeasonToken(int amount) {
    const auto progress = amount >= 0 ? GetOrCreateProgress() : nullptr;
    if (!progress || progress->SeasonTokenBalance < amount) return false;
    SetSeasonToken(*progress, progress->SeasonTokenBalance - amount);
    return true;
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::ClearSeasonTokenOnShopClosed() {
    // A positive balance implies that a record exists, so the pointer can be followed. Reading it
    // without GetOrCreateProgress keeps the clearing from creating or syncing a record.
    if (GetSeasonToken() > 0) SetSeasonToken(*GetProgressOrNull(), 0);
}

// Adding, spending and clearing all end here, which keeps the dirty mark and the listeners in step
// with the balance.
template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::SetSeasonToken(P& progress, int balance) {
    progress.SeasonTokenBalance = balance;
    LiveOpsEventLogic::MarkDirty();
    OnSeasonTokenChanged.Raise(balance);
}

// Checks the amount and the kind, then sends the reward to the event's token, the season token or
// the general item grant. False means that nothing should be counted as paid, and callers rely on
// it to keep a claim open or refund a price.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::GrantReward(R kind, int index, int amount, int paletteId) {
    const std::optional<GameItemType> type = TryToGameItemType(kind);
    // A kind without an item type has its amount checked by the rule for coins.
    if (!IsGrantableAmount(type.value_or(GameItemType::Coin), amount)) {
        Log::Error("[{}] Reward amount {} is not grantable for {}; skipped. (index={})", _event.LogName, amount, kind,
                   index);
        return false;
    }
    // Must come before the test for a missing type: a defined kind without one is paid as the
    // event's own token, and an undefined value must not end up there.
    if (!IsDefined(kind)) {
        Log::Error("[{}] Reward kind {} has no GameItemType mapping; skipped.", _event.LogName, kind);
        return false;
    }
    if (!type) return Frame().AddToken(_event.EventIndex, amount);
    if (kind == R::SeasonToken) return GrantSeasonToken(amount);
    // Skins and tile objects cannot be granted without knowing which one. Other kinds may come
    // without an index, as mission rewards do.
    if (index < 0 && (type == GameItemType::CatSkin || type == GameItemType::TileObject)) {
        Log::Warning("[{}] {} reward has unresolved index (-1); skipped ({}).", _event.LogName, *type,
                     _event.UnresolvedIndexNote);
        return false;
    }
    return GameLogic::Reward().EarnGameItem({*type, amount, index}, GameItemSource::LiveOpsReward, paletteId);
}

template <class P, class R, class M>
auto SeasonalEventLogic<P, R, M>::GetShopItems() const -> std::vector<const ShopItem*> {
    auto items = SortedRows(Tables().ShopItems);
    // False sorts before true, so unlocked items lead: an unlocked item of category 5 stands
    // before a locked one of category 1. Ties keep the order of SortedRows.
    std::ranges::stable_sort(items, {}, [this](const ShopItem* item) {
        return std::pair(!IsShopItemUnlocked(item->ShopItemIndex), ResolveDisplayCategory(*item));
    });
    return items;
}

template <class P, class R, class M>
int SeasonalEventLogic<P, R, M>::GetShopPurchaseCount(int shopItemIndex) const {
    const auto progress = GetProgressOrNull();
    return progress ? CountOf(progress->ShopPurchaseCounts, shopItemIndex) : 0;
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsPackagePurchased() const {
    const auto progress = GetProgressOrNull();
    // The dereference binds before the member pointer, so this reads the field of the record that
    // the event's description names.
    return progress && *progress.*_event.PackagePurchased;
}

template <class P, class R, class M>
void SeasonalEventLogic<P, R, M>::OnPackagePurchased() {
    const auto progress = GetOrCreateProgress();
    if (!progress) return;
    *progress.*_event.PackagePurchased = true;
    LiveOpsEventLogic::MarkDirty();
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsShopItemUnlocked(int shopItemIndex) const {
    const ShopItem* item = FindShopItem(shopItemIndex);
    return item && (!item->RequirePackage || IsPackagePurchased());
}

template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsShopItemPurchasable(int shopItemIndex) const {
    // The unlock test also fails for an unknown index, which is why the row can be dereferenced
    // below.
    if (!IsShopAvailable() || !GetProgressOrNull() || !IsShopItemUnlocked(shopItemIndex)) return false;
    const ShopItem& item = *FindShopItem(shopItemIndex);
    // A purchase limit below 1 means the item never sells out.
    const bool isSoldOut = item.PurchaseLimit >= 1 && GetShopPurchaseCount(shopItemIndex) >= item.PurchaseLimit;
    return !isSoldOut && GetSeasonToken() >= item.CostSeasonToken;
}

// Takes the price, grants the reward and only then counts the purchase. A failed grant returns the
// tokens and leaves the count alone, so it does not use up the purchase limit.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::TryPurchaseShopItem(int shopItemIndex) {
    if (!IsShopItemPurchasable(shopItemIndex)) return false;
    const ShopItem& item = *FindShopItem(shopItemIndex);
    const auto progress = GetOrCreateProgress();
    // The event index goes with the price to say which event's season token is meant.
    const GameItem price{GameItemType::LiveOpsSeasonToken, item.CostSeasonToken, _event.EventIndex};
    // A free item spends nothing: a spend of nothing is refused, and would leave the item unbuyable.
    const bool spends = price.Amount > 0;
    if (spends && !GameLogic::Reward().SpendGameItem(price, GameItemSource::ShopPurchase)) return false;
    if (!GrantReward(item.RewardType, item.RewardIndex, item.RewardAmount)) {
        if (spends) AddSeasonToken(item.CostSeasonToken);
        Log::Error("[{}] 상점 보상 지급 실패 — 시즌 재화를 환불하고 구매 횟수를 올리지 않는다. ShopItemIndex={}",
                   _event.LogName, shopItemIndex);
        return false;
    }
    int& purchases = CountIn(progress->ShopPurchaseCounts, shopItemIndex, Tables().ShopItems);
    purchases = SaturatingAdd(purchases, 1);
    LiveOpsEventLogic::MarkDirty();
    OnShopPurchased.Raise(shopItemIndex);
    return true;
}

// An open shop period is not enough; the slot it belongs to must be unlocked too.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::IsShopPeriodOpen() const {
    const auto* period = Frame().GetShopOpenPeriodForEvent(_event.EventIndex, ServerTimeProvider::UtcNow());
    return period && Frame().IsSlotUnlocked(period->Slot);
}

// Holds for a participant who did not complete the event and still has season tokens after the
// shop closed. Setting the balance to 0, as ClearSeasonTokenOnShopClosed does, ends it.
template <class P, class R, class M>
bool SeasonalEventLogic<P, R, M>::HasPendingShopClosedNotice() const {
    const auto record = Frame().GetLiveOpsSaveDataForEvent(_event.EventIndex);
    if (!record || !record->HasParticipated || record->IsEventCompleted || GetSeasonToken() <= 0) return false;
    const auto* period = GameDataContainer::LiveOpsEventPeriodsByIndex().Find(record->PeriodIndex);
    // Only a period whose shop outlasts the event counts. If the event ends on day 10 and the shop
    // on day 17, the notice can be due from the shop's close, not from day 10.
    return period && period->LiveOpsEventIndex == _event.EventIndex && period->ShopEndDateUtc > period->EndDateUtc &&
           !Frame().IsShopOpenForEvent(_event.EventIndex, ServerTimeProvider::UtcNow());
}

// The member bodies live in this source file, so other files can link only against the
// instantiations listed here. Another event built on this template needs its own line.
template class SeasonalEventLogic<SummerPinballProgress, SummerPinballRewardType, SummerPinballMissionType>;
template class SeasonalEventLogic<SpookyCatTownProgress, SpookyCatTownRewardType, SpookyCatTownMissionType>;

}  // namespace qm
