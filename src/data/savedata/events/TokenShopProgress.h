#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/savedata/events/ILiveOpsEventProgress.h"

namespace qm {

/// What the seasonal events have in common: season tokens, a cycle of milestones, daily missions and a shop.
struct TokenShopProgress : ILiveOpsEventProgress {
    static constexpr int CostumeCycleLength = 3;

    int SeasonTokenBalance = 0;
    int ClaimedMilestonesMask = 0;
    int Milestone30GrantCount = 0;  ///< Costume milestones granted so far; it selects the next costume.
    bool HasEnteredEvent = false;   ///< Daily missions count only from then on.
    std::string LastDailyResetDate;
    std::vector<int> MissionProgress;      ///< Mission n is entry n - 1.
    std::vector<int> MissionClaimedToday;  ///< Likewise.
    int AlternativeSlotMissionIndex = 0;
    std::vector<int> ShopPurchaseCounts;  ///< Shop item n is entry n - 1.

    /// The milestone's rank among the thresholds; -1 when there is no such milestone.
    int GetMilestoneBit(int threshold) const;
    bool IsMilestoneClaimed(int threshold) const {
        return StageMask::Has(ClaimedMilestonesMask, GetMilestoneBit(threshold) + 1);
    }
    void MarkMilestoneClaimed(int threshold) { StageMask::Add(ClaimedMilestonesMask, GetMilestoneBit(threshold) + 1); }

    /// Costume milestones take the shop's first costumes in turn. -1 when the shop has none.
    int ResolveCostumeSkinIndex(int cycleCount) const;

    virtual void ResetCycle() = 0;

    void EnsureDefaults() override;
    std::vector<GameItem> CollectMissedRewards() const override;
    void MarkRewardsCollected() override;

protected:
    /// A row of either event's milestone or shop table.
    struct RewardRow {
        int Key;
        std::optional<GameItemType> Type;
        int Amount;
        int Index;
    };

    static std::vector<RewardRow> ToRewardRows(const auto& table) {
        std::vector<RewardRow> rows;
        for (const auto& [key, row] : table) {
            rows.push_back({key, TryToGameItemType(row.RewardType), row.RewardAmount, row.RewardIndex});
        }
        return rows;
    }

    virtual std::vector<RewardRow> Milestones() const = 0;
    virtual std::vector<RewardRow> ShopItems() const = 0;
    /// The plays of this cycle, which the thresholds are compared with.
    virtual int PlaysInCycle() const = 0;
};

}  // namespace qm
