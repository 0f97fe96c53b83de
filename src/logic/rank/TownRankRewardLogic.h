#pragma once

#include <span>
#include <vector>

#include "data/gamedata/rows/TownRankData.h"
#include "data/types/GameItem.h"

/// What a final rank wins.
namespace qm::TownRankRewardLogic {

/// From the best ranks down.
using Tiers = std::span<const TownRankRewardTierData>;

struct RankReward {
    std::vector<GameItem> Rewards{};

    bool HasReward() const { return !Rewards.empty(); }
};

const TownRankRewardTierData* ResolveTier(int rank, int totalParticipants, Tiers tiers);
RankReward Resolve(int rank, int totalParticipants, Tiers tiers);
/// The last rank within the top so many percent.
int CeilPercentile(int totalParticipants, int percent);

/// The row of the reward list that a rank is shown in: 0 first, 1 top ten, 2 top hundred, 3 the rest; -1 for no rank.
int ResolveDisplayTierIndex(int rank);
const TownRankRewardTierData* ResolvePreviewTier(int displayTierIndex, Tiers tiers);
std::vector<GameItem> ResolvePreviewRewards(int displayTierIndex, Tiers tiers);

}  // namespace qm::TownRankRewardLogic
