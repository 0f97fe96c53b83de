#pragma once

#include <memory>

#include "data/savedata/SaveDomain.h"
#include "data/savedata/events/ILiveOpsEventProgress.h"

namespace qm {

/// The player's state in one event, in the period that they last met it.
struct LiveOpsSaveRecord {
    int EventIndex = 0;
    int PeriodIndex = 0;
    int TokenAmount = 0;
    bool IsEventCompleted = false;
    bool HasParticipated = false;
    bool HasCompletedOnboarding = false;  ///< The only thing that outlives the period.
    std::shared_ptr<ILiveOpsEventProgress> Progress{};

    /// The progress, if there is one and it is a T.
    template <class T>
    std::shared_ptr<T> ProgressAs() const {
        return std::dynamic_pointer_cast<T>(Progress);
    }

    void ResetForNewPeriod(int newPeriodIndex);
    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// One record for each event that the player has met.
class LiveOpsSaveDomain final : public SaveDomainBase {
public:
    LiveOpsSaveDomain() : SaveDomainBase(SaveDomain::LiveOps) {}

    RecordList<LiveOpsSaveRecord>& LiveOpsEvents() { return _liveOpsEvents; }
    const RecordList<LiveOpsSaveRecord>& LiveOpsEvents() const { return _liveOpsEvents; }
    void SetLiveOpsEvents(RecordList<LiveOpsSaveRecord> value) { Replace(_liveOpsEvents, std::move(value)); }

    /// The event's record, started afresh if it was of another period.
    std::shared_ptr<LiveOpsSaveRecord> GetOrCreateLiveOpsSaveData(int eventIndex, int periodIndex);
    std::shared_ptr<LiveOpsSaveRecord> FindLiveOpsSaveData(int eventIndex) const;

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<LiveOpsSaveRecord> _liveOpsEvents;
};

}  // namespace qm
