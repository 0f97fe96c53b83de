#pragma once

#include <optional>
#include <vector>

#include "data/savedata/events/TokenShopProgress.h"
#include "data/types/LiveOpsTypes.h"

namespace qm {

/// The mystery boxes offered after a knock. They are dealt before the choice, so quitting changes nothing.
struct SpookyCatTownPendingBoxSaveRecord {
    int HouseIndex = 0;
    int HouseTier = 0;
    int TopBoxIndex = -1;
    int TopBoxAmount = 0;
    int BaseBoxAmount = 0;

    bool IsValid() const { return TopBoxIndex >= 0; }
    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// Progress in the spooky cat town.
struct SpookyCatTownProgress final : TokenShopProgress {
    static constexpr int CycleKnockCount = 100;
    static constexpr int TutorialStepCount = 6;
    static constexpr int TutorialCompletedStep = TutorialStepCount + 1;

    int CurrentHouseIndex = 0;
    EncounterType CurrentEncounterType = EncounterType::House;
    int CurrentHouseTier = HouseTierIds::None;
    int AdSkipTreeKnockCounter = 0;  ///< Knocks since the last tree.
    int PassStreak = 0;
    std::optional<SpookyCatTownPendingBoxSaveRecord> PendingBoxSelection;
    int CumulativeKnocks = 0;
    bool PackagePurchased = false;
    int TutorialStep = 0;  ///< 0 before the tutorial.

    /// Refuses an invalid box, and any box while one is pending.
    bool TrySetPendingBox(const SpookyCatTownPendingBoxSaveRecord& box);
    std::optional<SpookyCatTownPendingBoxSaveRecord> TakePendingBox();

    void ResetCycle() override { CumulativeKnocks = ClaimedMilestonesMask = 0; }
    void EnsureDefaults() override;
    void Describe(JsonFields& fields) override;

private:
    std::vector<RewardRow> Milestones() const override;
    std::vector<RewardRow> ShopItems() const override;
    int PlaysInCycle() const override { return CumulativeKnocks; }
};

}  // namespace qm
