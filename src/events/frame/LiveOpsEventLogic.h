#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/Event.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "data/types/LiveOpsTypes.h"
#include "logic/RuleObject.h"

namespace qm {

/// Lets the debug panel pretend that an event is further on than it is.
QM_ENUM(DebugPeriodOverride, None, CarryoverShop, Expired, ForceActive);

/// What all timed events share: when they run, which slot shows them, and each one's record with its tokens.
///
/// A record belongs to one period and is started afresh only when it is next synced, so until then the tokens and
/// flags of the last period can still be read and spent.
class LiveOpsEventLogic final : public RuleObject {
public:
    using Period = LiveOpsEventPeriodData;
    using Record = std::shared_ptr<LiveOpsSaveRecord>;

    static constexpr int RotationRewardPaletteId = 1;

    Event<> OnEventSynced;
    /// Both give the event's index.
    Event<int> OnTokenChanged;
    Event<int> OnEventCompleted;

    const LiveOpsEventData* GetEventData(int eventIndex) const;
    /// The palette in which an event's rewards are granted.
    static int ResolveRewardPaletteId(int eventIndex);

    // The schedule. A period's shop is open while the period runs, and may stay open after it.

    std::vector<const Period*> GetActivePeriods(DateTime utcNow) const;
    std::vector<const Period*> GetShopOpenPeriods(DateTime utcNow) const;
    /// The same into the caller's list, without allocating once it has room.
    void GetShopOpenPeriods(DateTime utcNow, std::vector<const Period*>& periods) const;
    const Period* GetActivePeriodForEvent(int eventIndex, DateTime utcNow) const;
    const Period* GetShopOpenPeriodForEvent(int eventIndex, DateTime utcNow) const;
    const Period* GetLatestEndedPeriodForEvent(int eventIndex, DateTime utcNow) const;
    bool IsActiveForEvent(int eventIndex, DateTime utcNow) const { return GetActivePeriodForEvent(eventIndex, utcNow); }
    bool IsShopOpenForEvent(int eventIndex, DateTime utcNow) const {
        return GetShopOpenPeriodForEvent(eventIndex, utcNow);
    }
    TimeSpan GetRemainingTime(int eventIndex, DateTime utcNow) const;
    TimeSpan GetShopRemainingTime(int eventIndex, DateTime utcNow) const;
    int GetSeed(int eventIndex, DateTime utcNow) const;
    bool HasPeriodRolledOver(int eventIndex, DateTime utcNow) const;

    static std::optional<FeatureType> GetSlotFeatureType(int slot);
    bool IsSlotUnlocked(int slot) const;
    bool IsAnySlotUnlocked() const { return IsSlotUnlocked(1) || IsSlotUnlocked(2) || IsSlotUnlocked(3); }
    /// The event is running now, in a slot that the player has unlocked.
    bool IsParticipationAllowed(int eventIndex) const;

    // Rewards.

    static void GrantReward(int eventIndex, const GameItem& reward);
    static void TrackStageReach(int eventIndex, int stage, const GameItem& reward);

    // The record.

    /// Whatever its period.
    Record GetLiveOpsSaveDataForEvent(int eventIndex) const;
    /// The record of the running period, made or started afresh; none while the event does not run.
    Record SyncOnEntry(int eventIndex);
    /// For a purchase that arrives while the event does not run.
    Record GetOrCreateRecordForGrant(int eventIndex);
    void MarkParticipated(int eventIndex);
    /// Forfeits the tokens.
    void MarkEventCompleted(int eventIndex);
    static void MarkDirty();

    /// The stored progress of an event, without a sync.
    template <class Progress>
    std::shared_ptr<Progress> FindProgress(int eventIndex) const {
        const Record record = GetLiveOpsSaveDataForEvent(eventIndex);
        return record ? record->ProgressAs<Progress>() : nullptr;
    }
    /// The progress of the running period, or else of the stored record, made if need be; none without either.
    template <class Progress>
    std::shared_ptr<Progress> GetOrCreateProgress(int eventIndex) {
        Record record = SyncOnEntry(eventIndex);
        if (!record) record = GetLiveOpsSaveDataForEvent(eventIndex);
        if (record && !record->ProgressAs<Progress>()) {
            record->Progress = std::make_shared<Progress>();
            MarkDirty();
        }
        return record ? record->ProgressAs<Progress>() : nullptr;
    }

    // Tokens.

    int GetTokenAmount(int eventIndex) const;
    /// Earned by play: only while the event runs and is not completed.
    bool AddToken(int eventIndex, int amount);
    bool AddTokenFromPurchase(int eventIndex, int amount);
    bool SpendToken(int eventIndex, int amount);
    void ClearTokenOnForcedExit(int eventIndex);

    static void DebugSetPeriodOverride(int eventIndex, DebugPeriodOverride state);
    static DebugPeriodOverride GetDebugPeriodOverride(int eventIndex);
    static void DebugSetEventForceExpired(int eventIndex, bool forceExpired);
    static bool IsDebugEventForceExpired(int eventIndex);
    static bool IsDebugActiveBlocked(int eventIndex);
    static bool IsDebugShopBlocked(int eventIndex) { return IsDebugEventForceExpired(eventIndex); }

private:
    Record RecordOfActivePeriod(int eventIndex) const;
    void GetActivePeriods(DateTime utcNow, std::vector<const Period*>& periods) const;

    /// What the questions about one event look through; kept, so that asking every second allocates nothing.
    mutable std::vector<const Period*> _periodScratch;
    void ChangeTokens(LiveOpsSaveRecord& record, int change);
};

}  // namespace qm
