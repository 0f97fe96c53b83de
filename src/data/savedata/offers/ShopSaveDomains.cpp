/*
 * Brings loaded shop, promotion and piggybank values back into range, and resets the latter two to
 * their starting state.
 */
#include "data/savedata/offers/ShopSaveDomains.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

void ShopSaveRecord::EnsureDefaults() {
    RaiseToZero(ShopIndex, PurchaseCount);
}

void ShopSaveDomain::InitializeRuntimeState() {
    RepairRecords(_shopSaveDataList);
    // EnsureDefaults turns negative indexes into 0, so after it this test drops them too: -3
    // becomes 0 and goes.
    std::erase_if(_shopSaveDataList, [](const auto& record) { return record->ShopIndex == 0; });
}

void PromotionSaveDomain::Reset() {
    OfferStartedMilestoneLevel = LastPurchasedPaidMilestoneLevel = 0;
    PaidOfferExpiresAtEpochSeconds = 0;
    RaiseChanged();
}

void PromotionSaveDomain::InitializeRuntimeState() {
    RaiseToZero(OfferStartedMilestoneLevel, LastPurchasedPaidMilestoneLevel, PaidOfferExpiresAtEpochSeconds);
}

void PiggybankSaveDomain::Reset() {
    CurrentStage = 1;
    AccumulatedCoin = 0;
    RaiseChanged();
}

void PiggybankSaveDomain::InitializeRuntimeState() {
    // Stages count from 1, as in Reset.
    CurrentStage = std::max(CurrentStage, 1);
    RaiseToZero(AccumulatedCoin);
}

}  // namespace qm
