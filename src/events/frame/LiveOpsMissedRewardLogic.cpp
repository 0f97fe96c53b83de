/*
 * Finds what a player earned in past event periods but did not collect, and pays it out. Looking
 * and claiming both start from the same filtered list of save records, so for one and the same
 * time they agree on what is owed. A claim works in two passes: it collects and closes the records
 * first, then grants and marks the save data dirty.
 */
#include "events/frame/LiveOpsMissedRewardLogic.h"

#include "data/savedata/PlayerSaveData.h"
#include "events/frame/LiveOpsEventLogic.h"

namespace qm {
namespace {

RecordList<LiveOpsSaveRecord> EligibleRecords(DateTime utcNow) {
    const PlayerSaveData* save = FindCurrentSave();
    // Without a current save there is nothing owed, which callers see as an empty list.
    if (!save) return {};
    RecordList<LiveOpsSaveRecord> records = save->LiveOps().LiveOpsEvents();
    std::erase_if(records, [&](const auto& record) {
        return !LiveOpsMissedRewardLogic::IsEligibleForMissedRewards(*record, utcNow);
    });
    return records;
}

std::vector<GameItem> MissedIn(const LiveOpsSaveRecord& record) {
    return record.Progress ? record.Progress->CollectMissedRewards() : std::vector<GameItem>();
}

}  // namespace

QM_RULE_OBJECT(LiveOpsMissedRewardLogic, LiveOpsMissedReward);

bool LiveOpsMissedRewardLogic::IsEligibleForMissedRewards(const LiveOpsSaveRecord& liveOps, DateTime utcNow) {
    const LiveOpsEventLogic& frame = GameLogic::LiveOpsEvent();
    const auto isOwn = [&](const LiveOpsEventPeriodData* period) {
        return period && period->Index == liveOps.PeriodIndex;
    };
    // A record belongs to one period. With PeriodIndex 3 it is held back while period 3 runs or
    // sells, but qualifies once the event has moved on to period 4 or has no period at all.
    return liveOps.HasParticipated && !liveOps.IsEventCompleted &&
           !isOwn(frame.GetShopOpenPeriodForEvent(liveOps.EventIndex, utcNow)) &&
           !isOwn(frame.GetActivePeriodForEvent(liveOps.EventIndex, utcNow));
}

std::vector<GameItem> LiveOpsMissedRewardLogic::GetMissedRewards(DateTime utcNow) const {
    std::vector<GameItem> rewards;
    for (const auto& record : EligibleRecords(utcNow))
        std::ranges::copy(MissedIn(*record), std::back_inserter(rewards));
    return rewards;
}

void LiveOpsMissedRewardLogic::ClaimMissedRewards(DateTime utcNow) {
    const auto records = EligibleRecords(utcNow);
    if (records.empty()) return;

    // Every record is closed before anything is granted: a coin advances the bear's missions, which may start his
    // record afresh for a new period.
    std::vector<std::pair<int, GameItem>> grants;
    for (const auto& record : records) {
        // The rewards must be read before the progress is marked as collected. Each keeps its
        // event's index, which the grant needs later.
        for (const GameItem& item : MissedIn(*record)) grants.emplace_back(record->EventIndex, item);
        if (record->Progress) record->Progress->MarkRewardsCollected();
        // This flag makes the record ineligible, so a second claim finds nothing.
        record->IsEventCompleted = true;
    }
    for (const auto& [eventIndex, item] : grants) LiveOpsEventLogic::GrantReward(eventIndex, item);
    LiveOpsEventLogic::MarkDirty();
}

}  // namespace qm
