/*
 * Clears the peddler's state and repairs it after loading, dropping records that cannot be used.
 */
#include "data/savedata/offers/PeddlerSaveDomain.h"

#include "core/text/Strings.h"
#include "core/time/DateTime.h"
#include "data/savedata/RecordUtils.h"

namespace qm {

void PeddlerItemPurchaseRecord::EnsureDefaults() {
    RaiseToZero(Count);
}

void PeddlerResellRegistrationRecord::EnsureDefaults() {
    Level = std::max(Level, 1);
}

void PeddlerSaveDomain::Reset() {
    RotationRoundSeq = TutorialFreeItemTileObjectId = 0;
    RotationIssuedAtUtc.clear();
    LastCountRoundKey.clear();
    ItemPurchaseCounts.clear();
    ResellRegistrations.clear();
    RaiseChanged();
}

void PeddlerSaveDomain::InitializeRuntimeState() {
    RaiseToZero(RotationRoundSeq);
    // An unreadable time becomes empty, the same state as before the first round.
    if (!DateTime::TryParse(RotationIssuedAtUtc)) RotationIssuedAtUtc.clear();

    RepairRecords(ItemPurchaseCounts);
    // The filter dereferences each record, so the list must hold no null by now.
    std::erase_if(ItemPurchaseCounts, [](const auto& record) { return record->ItemPoolIndex < 1; });

    RepairRecords(ResellRegistrations);
    std::erase_if(ResellRegistrations,
                  [](const auto& record) { return IsBlank(record->RegistrationId) || record->TileObjectId < 1; });
    // Duplicates go last, so that an invalid later row cannot displace a valid earlier one with
    // the same id.
    KeepLastOfDuplicates(ResellRegistrations, &PeddlerResellRegistrationRecord::RegistrationId);
}

}  // namespace qm
