/*
 * Lights a badge for each live event that offers something to do now. SyncFromState puts out the
 * leaves of all events, then walks the active periods whose slot is unlocked and sets each leaf
 * from HasActionableSignal. That check wants an unfinished save record of the same period and then
 * applies the event's own rule: tokens, a reward, or either.
 */
#include "logic/reddot/RedDotServices.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/savedata/PlayerSaveData.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

bool HasRewardOn(const auto& board) {
    return board.HasUnclaimedActionableMission() || board.CanClaimFinalReward() || board.HasClaimableBonus();
}

}  // namespace

RedDotLeaves LiveOpsRedDotService::Leaves() {
    RedDotLeaves leaves;
    for (const int index : GameDataContainer::LiveOpsEventsByIndex().Keys()) {
        // Event turns an index below 1 into the LiveOps parent, which holds a sum and is no leaf.
        if (index > 0) leaves.push_back(LiveOpsRedDotPath::Event(index));
    }
    return leaves;
}

void LiveOpsRedDotService::ClearAllEventNodes() {
    for (const std::string& leaf : Leaves()) SetRuntimeRedDotCount(leaf, 0);
}

void LiveOpsRedDotService::SyncFromState() {
    if (!ReadySave()) return;
    // The loop below passes over an event whose period has ended or whose slot is locked, so
    // without this step its old count would stay lit.
    ClearAllEventNodes();
    const LiveOpsEventLogic& events = GameLogic::LiveOpsEvent();
    for (const auto* period : events.GetActivePeriods(ServerTimeProvider::UtcNow())) {
        if (!events.IsSlotUnlocked(period->Slot)) continue;
        const int eventIndex = period->LiveOpsEventIndex;
        SetRuntimeRedDotCount(LiveOpsRedDotPath::Event(eventIndex), HasActionableSignal(eventIndex, period->Index));
    }
}

bool LiveOpsRedDotService::IsRecordSignalEligible(const LiveOpsSaveRecord* record, int periodIndex) {
    // A record from period 3 gives false while period 4 runs, and so does a missing record.
    return record && !record->IsEventCompleted && record->PeriodIndex == periodIndex;
}

bool LiveOpsRedDotService::HasActionableSignal(int eventIndex, int periodIndex) {
    const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(eventIndex);
    if (!IsRecordSignalEligible(record.get(), periodIndex)) return false;
    const bool hasToken = record->TokenAmount > 0;
    switch (eventIndex) {
        case LiveOpsEventIds::DungDig:
        case LiveOpsEventIds::FishMerge:
        case LiveOpsEventIds::CardShow: return hasToken;
        // The mission boards go by rewards alone; tokens in the record do not light them.
        case LiveOpsEventIds::BearFish: return HasRewardOn(GameLogic::BearFish());
        case LiveOpsEventIds::OtterClapParty: return HasRewardOn(GameLogic::OtterClapParty());
        case LiveOpsEventIds::SummerPinball: return hasToken || GameLogic::SummerPinball().HasClaimableMission();
        case LiveOpsEventIds::SpookyCatTown: return hasToken || GameLogic::SpookyCatTown().HasClaimableMission();
        // An event without a case stays dark, so a new event needs its own rule here.
        default: return false;
    }
}

}  // namespace qm
