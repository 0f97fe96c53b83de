/*
 * Answers which event periods are open at a given time, and reads and changes each event's save
 * record with its tokens and flags. Period questions start from the open periods of the game data
 * and drop those that a debug override blocks. Record questions go to the current save: a sync
 * ties the record to the active period, while a plain lookup takes whatever is stored. Earning and
 * spending tokens ends in one helper that stores the amount before it tells the listeners.
 * Questions about a single event share one scratch list, so they must not overlap on several
 * threads.
 */
#include "events/frame/LiveOpsEventLogic.h"

#include <map>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

using Period = LiveOpsEventLogic::Period;
using Record = LiveOpsEventLogic::Record;

ProcessState<std::map<int, DebugPeriodOverride>> debugOverrides;

// If an event has several periods in the list, the first in list order wins.
const Period* FirstOf(const std::vector<const Period*>& periods, int eventIndex) {
    const auto found = std::ranges::find(periods, eventIndex, &Period::LiveOpsEventIndex);
    return found == periods.end() ? nullptr : *found;
}

}  // namespace

QM_RULE_OBJECT(LiveOpsEventLogic, LiveOpsEvent);

const LiveOpsEventData* LiveOpsEventLogic::GetEventData(int eventIndex) const {
    return GameDataContainer::LiveOpsEventsByIndex().Find(eventIndex);
}

// Events outside the rotation get palette 0.
int LiveOpsEventLogic::ResolveRewardPaletteId(int eventIndex) {
    using namespace LiveOpsEventIds;
    constexpr int Rotation[] = {DungDig, BearFish, FishMerge, CardShow, OtterClapParty};
    return std::ranges::count(Rotation, eventIndex) > 0 ? RotationRewardPaletteId : 0;
}

std::vector<const Period*> LiveOpsEventLogic::GetActivePeriods(DateTime utcNow) const {
    std::vector<const Period*> periods;
    GetActivePeriods(utcNow, periods);
    return periods;
}

void LiveOpsEventLogic::GetActivePeriods(DateTime utcNow, std::vector<const Period*>& periods) const {
    GameDataContainer::GetOpenLiveOpsPeriods(utcNow, periods);
    // The open periods include those whose shop outlasts the event, so the ones that no longer run
    // must be dropped here.
    std::erase_if(periods, [&](const Period* period) {
        return !period->IsActive(utcNow) || IsDebugActiveBlocked(period->LiveOpsEventIndex);
    });
}

std::vector<const Period*> LiveOpsEventLogic::GetShopOpenPeriods(DateTime utcNow) const {
    std::vector<const Period*> periods;
    GetShopOpenPeriods(utcNow, periods);
    return periods;
}

void LiveOpsEventLogic::GetShopOpenPeriods(DateTime utcNow, std::vector<const Period*>& periods) const {
    GameDataContainer::GetOpenLiveOpsPeriods(utcNow, periods);
    // CarryoverShop is deliberately let through: it blocks the event but leaves its shop open.
    std::erase_if(periods, [](const Period* period) { return IsDebugShopBlocked(period->LiveOpsEventIndex); });
}

const Period* LiveOpsEventLogic::GetActivePeriodForEvent(int eventIndex, DateTime utcNow) const {
    // The next question about an event overwrites the scratch list. The result is a pointer copied
    // out of the list, not one into it, so it outlasts that.
    GetActivePeriods(utcNow, _periodScratch);
    return FirstOf(_periodScratch, eventIndex);
}

const Period* LiveOpsEventLogic::GetShopOpenPeriodForEvent(int eventIndex, DateTime utcNow) const {
    GetShopOpenPeriods(utcNow, _periodScratch);
    return FirstOf(_periodScratch, eventIndex);
}

// A period that ends exactly at utcNow counts as ended. Debug overrides play no part here.
const Period* LiveOpsEventLogic::GetLatestEndedPeriodForEvent(int eventIndex, DateTime utcNow) const {
    const Period* latest = nullptr;
    for (const auto& [index, period] : GameDataContainer::LiveOpsEventPeriodsByIndex()) {
        if (period.LiveOpsEventIndex != eventIndex || period.EndDateUtc > utcNow) continue;
        if (!latest || period.EndDateUtc > latest->EndDateUtc) latest = &period;
    }
    return latest;
}

TimeSpan LiveOpsEventLogic::GetRemainingTime(int eventIndex, DateTime utcNow) const {
    const Period* period = GetActivePeriodForEvent(eventIndex, utcNow);
    return period ? period->EndDateUtc - utcNow : TimeSpan();
}

TimeSpan LiveOpsEventLogic::GetShopRemainingTime(int eventIndex, DateTime utcNow) const {
    const Period* period = GetShopOpenPeriodForEvent(eventIndex, utcNow);
    if (!period) return {};
    const bool isPretending = GetDebugPeriodOverride(eventIndex) == DebugPeriodOverride::CarryoverShop;
    // Under CarryoverShop the period is taken to have just ended, so the shop's whole extra time
    // is shown and does not count down. With a period that ends on day 10 and a shop that ends on
    // day 13, day 4 gives 3 days instead of the usual 9.
    return period->ShopEndDateUtc - (isPretending ? period->EndDateUtc : utcNow);
}

int LiveOpsEventLogic::GetSeed(int eventIndex, DateTime utcNow) const {
    const Period* period = GetActivePeriodForEvent(eventIndex, utcNow);
    return period ? period->Seed() : 0;
}

// Ask this before SyncOnEntry, which brings the record to the active period and so turns the
// answer false. Without a record or an active period nothing has rolled over.
bool LiveOpsEventLogic::HasPeriodRolledOver(int eventIndex, DateTime utcNow) const {
    const Record record = GetLiveOpsSaveDataForEvent(eventIndex);
    const Period* period = GetActivePeriodForEvent(eventIndex, utcNow);
    return record && period && record->PeriodIndex != period->Index;
}

std::optional<FeatureType> LiveOpsEventLogic::GetSlotFeatureType(int slot) {
    switch (slot) {
        case 1: return FeatureType::LiveOpsEventSlot1;
        case 2: return FeatureType::LiveOpsEventSlot2;
        case 3: return FeatureType::LiveOpsEventSlot3;
        default: return std::nullopt;
    }
}

// A slot outside 1 to 3 has no feature and counts as locked.
bool LiveOpsEventLogic::IsSlotUnlocked(int slot) const {
    const auto feature = GetSlotFeatureType(slot);
    return feature && GameLogic::FeatureUnlock().IsFeatureUnlocked(*feature);
}

bool LiveOpsEventLogic::IsParticipationAllowed(int eventIndex) const {
    const Period* period = GetActivePeriodForEvent(eventIndex, ServerTimeProvider::UtcNow());
    return period && IsSlotUnlocked(period->Slot);
}

void LiveOpsEventLogic::GrantReward(int eventIndex, const GameItem& reward) {
    GameLogic::Reward().EarnGameItem(reward, GameItemSource::LiveOpsReward, ResolveRewardPaletteId(eventIndex));
}

void LiveOpsEventLogic::TrackStageReach(int eventIndex, int stage, const GameItem& reward) {
    Analytics::Track(AnalyticsEvents::LiveopsStageReach(eventIndex, stage, EnumName(reward.Type), reward.Amount,
                                                        CurrentSave().Level()));
}

// Event indexes start at 1, and a lower one finds nothing.
Record LiveOpsEventLogic::GetLiveOpsSaveDataForEvent(int eventIndex) const {
    const PlayerSaveData* save = FindCurrentSave();
    return save && eventIndex >= 1 ? save->LiveOps().FindLiveOpsSaveData(eventIndex) : nullptr;
}

// Although const, this can create or restart a record in the save.
Record LiveOpsEventLogic::RecordOfActivePeriod(int eventIndex) const {
    PlayerSaveData* save = FindCurrentSave();
    const Period* period = GetActivePeriodForEvent(eventIndex, ServerTimeProvider::UtcNow());
    return save && period ? save->LiveOps().GetOrCreateLiveOpsSaveData(eventIndex, period->Index) : nullptr;
}

Record LiveOpsEventLogic::SyncOnEntry(int eventIndex) {
    const Record record = RecordOfActivePeriod(eventIndex);
    // Raised on each successful sync, even if the record did not change. AddToken and
    // GetOrCreateProgress sync too, so a listener that calls them raises it again.
    if (record) OnEventSynced.Raise();
    return record;
}

Record LiveOpsEventLogic::GetOrCreateRecordForGrant(int eventIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || eventIndex < 1) return nullptr;
    // A stored record is used as it is, whatever its period. A new one takes the index of the
    // latest ended period, or 0 if none has ended.
    if (Record record = GetLiveOpsSaveDataForEvent(eventIndex)) return record;
    const Period* ended = GetLatestEndedPeriodForEvent(eventIndex, ServerTimeProvider::UtcNow());
    return save->LiveOps().GetOrCreateLiveOpsSaveData(eventIndex, ended ? ended->Index : 0);
}

void LiveOpsEventLogic::MarkParticipated(int eventIndex) {
    const Record record = RecordOfActivePeriod(eventIndex);
    // The exchange returns the old flag, so the save is marked dirty on the first call and not on
    // repeats.
    if (record && !std::exchange(record->HasParticipated, true)) MarkDirty();
}

void LiveOpsEventLogic::MarkEventCompleted(int eventIndex) {
    const Record record = GetLiveOpsSaveDataForEvent(eventIndex);
    // The flag is set before the event is raised, so repeated or nested calls stop here and do not
    // announce the completion twice.
    if (!record || std::exchange(record->IsEventCompleted, true)) return;
    // Written directly, without OnTokenChanged: whoever shows the amount must also listen to
    // OnEventCompleted.
    record->TokenAmount = 0;
    MarkDirty();
    OnEventCompleted.Raise(eventIndex);
}

void LiveOpsEventLogic::MarkDirty() {
    if (PlayerSaveData* save = FindCurrentSave()) save->MarkDirty();
}

int LiveOpsEventLogic::GetTokenAmount(int eventIndex) const {
    const Record record = GetLiveOpsSaveDataForEvent(eventIndex);
    return record ? record->TokenAmount : 0;
}

bool LiveOpsEventLogic::AddToken(int eventIndex, int amount) {
    // An amount below 1 skips the sync as well, and with it OnEventSynced.
    const Record record = amount >= 1 ? SyncOnEntry(eventIndex) : nullptr;
    if (!record || record->IsEventCompleted) return false;
    ChangeTokens(*record, amount);
    return true;
}

bool LiveOpsEventLogic::AddTokenFromPurchase(int eventIndex, int amount) {
    if (amount < 1) return false;
    Record record = SyncOnEntry(eventIndex);
    // Paid tokens need no running period, and unlike AddToken this does not refuse a completed
    // event.
    if (!record) record = GetOrCreateRecordForGrant(eventIndex);
    if (record) ChangeTokens(*record, amount);
    return record != nullptr;
}

bool LiveOpsEventLogic::SpendToken(int eventIndex, int amount) {
    // A missing record reads as 0 tokens, so passing this check with an amount of at least 1
    // proves that the record dereferenced below exists. Nothing is spent in part: asking for 5
    // with 3 in hand returns false and leaves 3.
    if (amount < 1 || GetTokenAmount(eventIndex) < amount) return false;
    ChangeTokens(*GetLiveOpsSaveDataForEvent(eventIndex), -amount);
    return true;
}

void LiveOpsEventLogic::ClearTokenOnForcedExit(int eventIndex) {
    // With no tokens left the amount is 0, which SpendToken turns down, so no change is announced.
    SpendToken(eventIndex, GetTokenAmount(eventIndex));
}

void LiveOpsEventLogic::ChangeTokens(LiveOpsSaveRecord& record, int change) {
    // A sum beyond the integer range stops at the limit instead of wrapping round. SpendToken has
    // already made sure that a negative change does not go below 0.
    record.TokenAmount = SaturatingAdd(record.TokenAmount, change);
    MarkDirty();
    OnTokenChanged.Raise(record.EventIndex);
}

void LiveOpsEventLogic::DebugSetPeriodOverride(int eventIndex, DebugPeriodOverride state) {
    (*debugOverrides)[eventIndex] = state;
}

DebugPeriodOverride LiveOpsEventLogic::GetDebugPeriodOverride(int eventIndex) {
    // Looked up with find, since indexing the map would add an entry for each event asked about.
    const auto found = debugOverrides->find(eventIndex);
    return found == debugOverrides->end() ? DebugPeriodOverride::None : found->second;
}

void LiveOpsEventLogic::DebugSetEventForceExpired(int eventIndex, bool forceExpired) {
    // Passing false clears whichever override is set, CarryoverShop and ForceActive included.
    DebugSetPeriodOverride(eventIndex, forceExpired ? DebugPeriodOverride::Expired : DebugPeriodOverride::None);
}

bool LiveOpsEventLogic::IsDebugEventForceExpired(int eventIndex) {
    return GetDebugPeriodOverride(eventIndex) == DebugPeriodOverride::Expired;
}

bool LiveOpsEventLogic::IsDebugActiveBlocked(int eventIndex) {
    return IsDebugEventForceExpired(eventIndex) ||
           GetDebugPeriodOverride(eventIndex) == DebugPeriodOverride::CarryoverShop;
}

}  // namespace qm
