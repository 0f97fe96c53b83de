/*
 * Finds the reward tier that covers a final rank, and picks sample tiers for a reward list. Both
 * uses go through ResolveTier, which takes the first tier in the caller's order that covers the
 * rank, so a tier placed too early hides those after it. A returned tier pointer points into the
 * caller's data and must not outlive it, while rewards are returned as copies.
 */
#include "logic/rank/TownRankRewardLogic.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace qm::TownRankRewardLogic {
namespace {

constexpr int PreviewParticipants = 1'000'000;
// One sample rank for each display row, indexed by that row, so it must stay in step with
// ResolveDisplayTierIndex: 1 gives row 0, 2 row 1, 11 row 2 and the last rank row 3.
constexpr int PreviewRanks[] = {1, 2, 11, PreviewParticipants};

bool Covers(const TownRankRewardTierData& tier, int rank, int totalParticipants) {
    switch (tier.BoundType) {
        case TownRankBoundType::AbsoluteRank: return rank <= tier.BoundValue;
        case TownRankBoundType::Percentile: return rank <= CeilPercentile(totalParticipants, tier.BoundValue);
        case TownRankBoundType::Fallback: return true;
    }
    return false;
}

std::vector<GameItem> RewardsOf(const TownRankRewardTierData* tier) {
    return tier ? tier->Rewards : std::vector<GameItem>();
}

}  // namespace

const TownRankRewardTierData* ResolveTier(int rank, int totalParticipants, Tiers tiers) {
    // Comes before the search because a Fallback tier would accept a rank out of range too.
    if (rank < 1 || rank > totalParticipants) return nullptr;
    const auto found =
        std::ranges::find_if(tiers, [&](const auto& tier) { return Covers(tier, rank, totalParticipants); });
    return found == tiers.end() ? nullptr : &*found;
}

RankReward Resolve(int rank, int totalParticipants, Tiers tiers) {
    return {RewardsOf(ResolveTier(rank, totalParticipants, tiers))};
}

int CeilPercentile(int totalParticipants, int percent) {
    if (totalParticipants < 1 || percent < 1) return 0;
    // Adding 99 rounds the division up: 1 percent of 150 gives 249 / 100 = 2. The product is taken
    // in 64 bits since it can exceed an int.
    const std::int64_t lastRank = (std::int64_t{totalParticipants} * percent + 99) / 100;
    return static_cast<int>(std::min<std::int64_t>(lastRank, std::numeric_limits<int>::max()));
}

int ResolveDisplayTierIndex(int rank) {
    if (rank < 1) return -1;
    if (rank == 1) return 0;
    if (rank <= 10) return 1;
    return rank <= 100 ? 2 : 3;
}

const TownRankRewardTierData* ResolvePreviewTier(int displayTierIndex, Tiers tiers) {
    if (displayTierIndex < 0 || displayTierIndex >= std::ssize(PreviewRanks)) return nullptr;
    return ResolveTier(PreviewRanks[displayTierIndex], PreviewParticipants, tiers);
}

std::vector<GameItem> ResolvePreviewRewards(int displayTierIndex, Tiers tiers) {
    return RewardsOf(ResolvePreviewTier(displayTierIndex, tiers));
}

}  // namespace qm::TownRankRewardLogic
