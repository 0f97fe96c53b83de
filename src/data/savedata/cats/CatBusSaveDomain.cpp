/*
 * Puts bus data into a consistent state: InitializeRuntimeState fills up the slots, has each one
 * repair its passengers, then tidies the missing cats and moves their counter past every number in
 * use.
 */
#include "data/savedata/cats/CatBusSaveDomain.h"

#include "core/Math.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

template <class Record>
void RepairRecordsThatHaveACat(RecordList<Record>& records) {
    std::erase_if(records, [](const auto& record) { return !record->Cat; });
    RepairRecords(records);
}

}  // namespace

void CatBusPassengerSaveRecord::EnsureDefaults() {
    RaiseToZero(SeatIndex, FlowerAmount);
    ResetIfUndefined(FlowerColor);
    if (Cat) Cat->EnsureDefaults();
}

// Every field but the slot number returns to its default.
void CatBusSlotSaveRecord::Clear() {
    *this = {.SlotIndex = SlotIndex};
}

void CatBusSlotSaveRecord::EnsureDefaults(int slotIndex) {
    SlotIndex = slotIndex;
    RepairRecordsThatHaveACat(Passengers);
    RaiseToZero(DepartedAtEpochSeconds, ArrivesAtEpochSeconds);
    // Repair may have removed the last passenger, so the trip times must go too.
    if (Passengers.empty()) Clear();
}

void MissingCatSaveRecord::EnsureDefaults() {
    RaiseToZero(MissingSequence, MissingAtEpochSeconds);
    if (Cat) Cat->EnsureDefaults();
}

int CatBusSaveDomain::IssueMissingSequence() {
    return std::exchange(_nextMissingSequence, SaturatingAdd(_nextMissingSequence, 1));
}

void CatBusSaveDomain::InitializeRuntimeState() {
    // Only ever grows the list, so slots beyond the default count survive. The new entries are
    // null until the loop fills them.
    if (std::ssize(_slots) < DefaultSlotCount) _slots.resize(DefaultSlotCount);
    for (int position = 0; auto& slot : _slots) {
        if (!slot) slot = std::make_shared<CatBusSlotSaveRecord>();
        slot->EnsureDefaults(position++);
    }

    RepairRecordsThatHaveACat(_missingCats);
    // Puts the highest number last, where the next line reads it.
    std::ranges::stable_sort(_missingCats, {}, &MissingCatSaveRecord::MissingSequence);
    const int highestSequence = _missingCats.empty() ? 0 : _missingCats.back()->MissingSequence;
    // With a highest number of 7, a counter of 3 becomes 8 while 12 stays 12.
    _nextMissingSequence = std::max(_nextMissingSequence, SaturatingAdd(highestSequence, 1));
    RaiseToZero(_packageExpiresAtEpochSeconds);
}

}  // namespace qm
