#pragma once

#include <string>

#include "data/types/GameItem.h"

namespace qm {

/// A size of fish, and what first reaching it pays.
struct FishMergeLevelData {
    int Level = 1;
    GameItemType RewardType = GameItemType::Coin;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;
    std::string SpritePath{};

    bool HasReward() const { return RewardAmount > 0; }
    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
};

}  // namespace qm
