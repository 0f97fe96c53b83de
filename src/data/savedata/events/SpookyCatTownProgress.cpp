/*
 * Holds one pending box offer at a time, repairs the town's progress, and supplies the milestone
 * and shop rows that TokenShopProgress asks for through its virtual methods.
 */
#include "data/savedata/events/SpookyCatTownProgress.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SpookyCatTownData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {

void SpookyCatTownPendingBoxSaveRecord::EnsureDefaults() {
    // TopBoxIndex is left out: raising -1 to 0 would make an invalid box pass IsValid.
    RaiseToZero(HouseIndex, HouseTier, TopBoxAmount, BaseBoxAmount);
}

bool SpookyCatTownProgress::TrySetPendingBox(const SpookyCatTownPendingBoxSaveRecord& box) {
    // A pending offer must be taken before the next is set, so it cannot be dealt again.
    if (!box.IsValid() || PendingBoxSelection) return false;
    PendingBoxSelection = box;
    return true;
}

std::optional<SpookyCatTownPendingBoxSaveRecord> SpookyCatTownProgress::TakePendingBox() {
    // Empties the slot as it hands the box over, so a second call gives nothing.
    return std::exchange(PendingBoxSelection, std::nullopt);
}

void SpookyCatTownProgress::EnsureDefaults() {
    TokenShopProgress::EnsureDefaults();
    RaiseToZero(CurrentHouseIndex, AdSkipTreeKnockCounter, PassStreak);
    ResetIfUndefined(CurrentEncounterType);
    if (!HouseTierIds::IsValid(CurrentHouseTier)) CurrentHouseTier = HouseTierIds::None;
    // Both ends are allowed, so a full cycle of 100 knocks is kept.
    CumulativeKnocks = std::clamp(CumulativeKnocks, 0, CycleKnockCount);
    if (PendingBoxSelection && !PendingBoxSelection->IsValid()) PendingBoxSelection.reset();
    if (PendingBoxSelection) PendingBoxSelection->EnsureDefaults();
}

std::vector<TokenShopProgress::RewardRow> SpookyCatTownProgress::Milestones() const {
    return ToRewardRows(GameDataContainer::SpookyCatTownMilestonesByThreshold());
}

std::vector<TokenShopProgress::RewardRow> SpookyCatTownProgress::ShopItems() const {
    return ToRewardRows(GameDataContainer::SpookyCatTownShopItemsByIndex());
}

}  // namespace qm
