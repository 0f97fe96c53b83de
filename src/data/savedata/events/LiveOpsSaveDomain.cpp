/*
 * Hands out the record of an event, resetting it when the period asked for is not the one stored.
 * Initialization repairs the records first and then derives the onboarding flag from the progress
 * of the spooky town.
 */
#include "data/savedata/events/LiveOpsSaveDomain.h"

#include "data/savedata/RecordUtils.h"
#include "data/savedata/events/SpookyCatTownProgress.h"

namespace qm {

// Rebuilds the whole record, so any field not named here, such as the tokens and Progress, falls
// back to its default. A new field that must survive has to be added to the list.
void LiveOpsSaveRecord::ResetForNewPeriod(int newPeriodIndex) {
    *this = {.EventIndex = EventIndex,
             .PeriodIndex = std::max(newPeriodIndex, 0),
             .HasCompletedOnboarding = HasCompletedOnboarding};
}

void LiveOpsSaveRecord::EnsureDefaults() {
    RaiseToZero(EventIndex, PeriodIndex, TokenAmount);
    if (Progress) Progress->EnsureDefaults();
}

std::shared_ptr<LiveOpsSaveRecord> LiveOpsSaveDomain::GetOrCreateLiveOpsSaveData(int eventIndex, int periodIndex) {
    auto record = FindLiveOpsSaveData(eventIndex);
    if (record && record->PeriodIndex == periodIndex) return record;
    if (!record) record = _liveOpsEvents.emplace_back(std::make_shared<LiveOpsSaveRecord>(std::max(eventIndex, 0)));
    // Resets in place, so holders of the old pointer see the new period too. A record just added
    // gets its period here.
    record->ResetForNewPeriod(periodIndex);
    // A plain lookup has returned by now, so only an added or reset record raises the change.
    RaiseChanged();
    return record;
}

std::shared_ptr<LiveOpsSaveRecord> LiveOpsSaveDomain::FindLiveOpsSaveData(int eventIndex) const {
    return FindRecordBy(_liveOpsEvents, &LiveOpsSaveRecord::EventIndex, eventIndex);
}

void LiveOpsSaveDomain::InitializeRuntimeState() {
    RepairRecords(_liveOpsEvents);
    // Saves from before the onboarding flag tell of a finished tutorial only in the spooky town's progress.
    for (const auto& record : _liveOpsEvents) {
        const auto spooky = record->ProgressAs<SpookyCatTownProgress>();
        if (spooky && spooky->TutorialStep >= SpookyCatTownProgress::TutorialCompletedStep) {
            record->HasCompletedOnboarding = true;
        }
    }
}

}  // namespace qm
