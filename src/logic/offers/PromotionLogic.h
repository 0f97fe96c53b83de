#pragma once

#include <optional>

#include "core/Enum.h"
#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/types/PromotionIndexRange.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct ShopProductData;

QM_ENUM(PromotionSlotState, Locked, Available, SoldOut);

/// The starter pack, the opening gift and the packs at every fiftieth level. Each is a group of shop products, its
/// slots, of which the first that is not sold out shows. Free slots are claimed here; the store reports the paid ones.
class PromotionLogic final : public RuleObject {
public:
    static constexpr int MilestoneLevelInterval = 50;
    /// Its pack is the free one; every later milestone has a paid pack on a timer.
    static constexpr int FirstMilestoneLevel = 50;

    Event<> OnChanged;

    static std::optional<FeatureType> GetGateFeature(PromotionGroupType group);
    static const ShopProductData* TryGetSlot(int shopIndex);
    static const ShopProductData* TryGetFreeSlot(PromotionGroupType group);
    static int GetPurchaseCount(const PlayerSaveData& save, int shopIndex);
    /// The caller marks the save dirty.
    static void IncreasePurchaseCount(PlayerSaveData& save, int shopIndex);

    bool IsGroupUnlocked(PromotionGroupType group) const;
    bool IsSlotSoldOut(const PlayerSaveData& save, const ShopProductData& slot) const;
    bool IsSlotSoldOut(const PlayerSaveData& save, int shopIndex) const;
    PromotionSlotState GetSlotState(const PlayerSaveData& save, int shopIndex) const;
    /// Its shop index.
    std::optional<int> TryGetNextVisibleSlot(const PlayerSaveData& save, PromotionGroupType group) const;
    bool IsStarterVisible(const PlayerSaveData& save) const;
    bool IsGlobalOpenGiftVisible(const PlayerSaveData& save) const;

    bool HasPendingFreeOffer(const PlayerSaveData& save, PromotionGroupType group) const;
    bool HasPendingStarterFreeOffer(const PlayerSaveData& save) const;
    bool TryClaimFreeSlot(PlayerSaveData& save, int shopIndex);

    // A milestone is reached, pending until its window shows it, and then on offer until it is bought or runs out.
    static int GetCurrentMilestoneLevel(const PlayerSaveData& save);
    static bool IsLevelMilestonePaidSlot(int shopIndex);
    static int GetPaidPromotionDurationHours();
    bool HasPendingMilestoneOffer(const PlayerSaveData& save) const;
    bool IsPaidOfferActive(const PlayerSaveData& save, DateTime utcNow) const;
    bool IsLevelEntryVisible(const PlayerSaveData& save, DateTime utcNow) const;
    int GetPaidOfferRemainingSeconds(const PlayerSaveData& save, DateTime utcNow) const;
    void OnLevelAdvanced(int nextLevel);
    void OnMilestoneOfferStarted(PlayerSaveData& save, DateTime utcNow);
    void OnPaidMilestonePurchased(PlayerSaveData& save);

private:
    static bool IsMilestoneSlotSoldOut(const PlayerSaveData& save, const ShopProductData& slot);
    void Announce(PlayerSaveData& save);
};

}  // namespace qm
