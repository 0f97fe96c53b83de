#pragma once

#include <cstdint>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// The purchases of one product that count toward its limit.
struct ShopSaveRecord {
    int ShopIndex = 0;
    int PurchaseCount = 0;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// Purchase counts of the shop's products.
class ShopSaveDomain final : public SaveDomainBase {
public:
    ShopSaveDomain() : SaveDomainBase(SaveDomain::Shop) {}

    RecordList<ShopSaveRecord>& ShopSaveDataList() { return _shopSaveDataList; }
    const RecordList<ShopSaveRecord>& ShopSaveDataList() const { return _shopSaveDataList; }
    void SetShopSaveDataList(RecordList<ShopSaveRecord> value) { Replace(_shopSaveDataList, std::move(value)); }

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<ShopSaveRecord> _shopSaveDataList;
};

/// Where the player stands in the promotion offered at level milestones.
struct PromotionSaveDomain final : SaveDomainBase {
    int OfferStartedMilestoneLevel = 0;
    int LastPurchasedPaidMilestoneLevel = 0;
    std::int64_t PaidOfferExpiresAtEpochSeconds = 0;

    PromotionSaveDomain() : SaveDomainBase(SaveDomain::Promotion) {}

    void Reset();
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;
};

/// The piggybank's stage and the coins that it has collected in it.
struct PiggybankSaveDomain final : SaveDomainBase {
    int CurrentStage = 1;
    int AccumulatedCoin = 0;

    PiggybankSaveDomain() : SaveDomainBase(SaveDomain::Piggybank) {}

    void Reset();
    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
