#pragma once

#include <optional>
#include <vector>

#include "data/savedata/events/TokenShopProgress.h"

namespace qm {

/// A ball in flight. Its outlet is known at launch, so quitting before it lands loses nothing.
struct SummerPinballPendingShotSaveRecord {
    int ShotId = 0;
    int OutletIndex = -1;

    void Describe(JsonFields& fields);
};

/// Progress in the summer pinball.
struct SummerPinballProgress final : TokenShopProgress {
    static constexpr int CycleShotCount = 100;
    static constexpr int BumperRewardHitCount = 10;
    static constexpr int BumperCount = 2;

    int CumulativeShots = 0;
    std::vector<int> BumperHitCounts = std::vector<int>(BumperCount);
    bool BeachPackagePurchased = false;
    std::vector<SummerPinballPendingShotSaveRecord> PendingShots;
    int NextShotId = 0;  ///< The last id issued.

    int IssueShotId();
    void AddPendingShot(int shotId, int outletIndex) { PendingShots.push_back({shotId, outletIndex}); }
    /// Removes the shot and gives its outlet.
    std::optional<int> TakePendingShot(int shotId);
    std::vector<SummerPinballPendingShotSaveRecord> TakeAllPendingShots();

    int GetBumperHitCount(int bumper) const;
    void SetBumperHitCount(int bumper, int value);

    void ResetCycle() override;
    void EnsureDefaults() override;
    void Describe(JsonFields& fields) override;

private:
    std::vector<RewardRow> Milestones() const override;
    std::vector<RewardRow> ShopItems() const override;
    int PlaysInCycle() const override { return CumulativeShots; }
};

}  // namespace qm
