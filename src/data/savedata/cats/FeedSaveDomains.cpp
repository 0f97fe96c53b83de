/*
 * Keeps the feed stock, the station's bowls and the stray's arrival consistent. Both domains do
 * their repairs when the runtime state is initialized, and the feed domain also in its
 * constructor.
 */
#include "data/savedata/cats/FeedSaveDomains.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

int FeedSaveDomain::GetInventoryCount(int feedIndex) const {
    return Inventory.GetOr(feedIndex, 0);
}

void FeedSaveDomain::SetInventoryCount(int feedIndex, int count) {
    if (count < 1) {
        // Zero is stored as a missing entry, which GetInventoryCount reads back as 0.
        Inventory.Remove(feedIndex);
    } else {
        Inventory[feedIndex] = count;
    }
}

const FeedingStationSlotSaveRecord* FeedSaveDomain::FindStationSlot(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(StationSlots.size())) return nullptr;
    return StationSlots[slotIndex].get();
}

void FeedSaveDomain::EnsureDefaults() {
    UnlockedSlotCount = std::clamp(UnlockedSlotCount, DefaultUnlockedSlotCount, StationSlotCount);
    // Only grows the list. The new entries are null until the loop below fills them.
    if (std::ssize(StationSlots) < StationSlotCount) StationSlots.resize(StationSlotCount);
    for (auto& slot : StationSlots) {
        if (!slot) slot = std::make_shared<FeedingStationSlotSaveRecord>();
        // Feed 4 with 0 left becomes 0 and 0, so no half-empty record remains.
        if (slot->IsEmpty()) slot->Clear();
    }
}

void StrayFeedSaveDomain::EnsureDefaults() {
    RaiseToZero(WaitingEndAtEpochSeconds, ArrivedCatId);
    // Arrival details mean something only in the Arrived state, so leftovers are wiped in the
    // others.
    if (State != StrayFeedState::Arrived) {
        ArrivedCatId = 0;
        ArrivedBodyShape = CatBodyShape::Normal;
        ArrivedTailLength = CatTailLength::Normal;
        IsArrivalPaid = false;
    }
    ResetIfUndefined(ArrivedBodyShape);
    ResetIfUndefined(ArrivedTailLength);
}

}  // namespace qm
