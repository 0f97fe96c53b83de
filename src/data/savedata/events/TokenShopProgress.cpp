/*
 * Keeps the milestone claims of a seasonal event, picks its costume rewards and gathers what was
 * earned but never claimed. The derived event supplies the tables and the play count, and one bit
 * mask remembers the claims. CollectMissedRewards changes nothing, so MarkRewardsCollected has to
 * follow it, or the same rewards would be gathered again.
 */
#include "data/savedata/events/TokenShopProgress.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

// Counting the smaller keys makes the rank independent of table order: among 10, 30 and 50,
// threshold 30 gives 1. A new lower threshold would shift the ranks that saved masks rely on.
int TokenShopProgress::GetMilestoneBit(int threshold) const {
    const auto milestones = Milestones();
    if (std::ranges::find(milestones, threshold, &RewardRow::Key) == milestones.end()) return -1;
    return static_cast<int>(
        std::ranges::count_if(milestones, [&](const RewardRow& row) { return row.Key < threshold; }));
}

int TokenShopProgress::ResolveCostumeSkinIndex(int cycleCount) const {
    auto costumes = ShopItems();
    std::erase_if(costumes, [](const RewardRow& row) { return row.Type != GameItemType::CatSkin || row.Index < 0; });
    if (costumes.empty()) return GameItem::NoIndex;
    std::ranges::sort(costumes, {}, &RewardRow::Key);
    // The double remainder keeps negative counts in range: 4 gives 1, and -1 gives 2.
    const std::size_t turn = (cycleCount % CostumeCycleLength + CostumeCycleLength) % CostumeCycleLength;
    // With fewer costumes than turns the last one repeats: of two costumes, turn 2 takes the
    // second.
    return costumes[std::min(turn, costumes.size() - 1)].Index;
}

void TokenShopProgress::EnsureDefaults() {
    RaiseToZero(SeasonTokenBalance, ClaimedMilestonesMask, Milestone30GrantCount, AlternativeSlotMissionIndex);
    for (auto* counts : {&MissionProgress, &MissionClaimedToday, &ShopPurchaseCounts}) {
        for (int& count : *counts) RaiseToZero(count);
    }
}

std::vector<GameItem> TokenShopProgress::CollectMissedRewards() const {
    std::vector<GameItem> rewards;
    for (const RewardRow& row : Milestones()) {
        // The event's own currencies are worth nothing once it is over.
        if (!row.Type || row.Type == GameItemType::LiveOpsSeasonToken) continue;
        if (!IsGrantableAmount(*row.Type, row.Amount) || PlaysInCycle() < row.Key || IsMilestoneClaimed(row.Key))
            continue;

        GameItem reward{*row.Type, row.Amount, row.Index};
        if (reward.Type == GameItemType::CatSkin && reward.Index < 0) {
            reward.Index = ResolveCostumeSkinIndex(Milestone30GrantCount);
            // No costume could be resolved, so the row yields no reward.
            if (reward.Index < 0) continue;
        }
        rewards.push_back(reward);
    }
    return rewards;
}

void TokenShopProgress::MarkRewardsCollected() {
    // Unreached milestones are marked too.
    for (const RewardRow& row : Milestones()) MarkMilestoneClaimed(row.Key);
}

}  // namespace qm
