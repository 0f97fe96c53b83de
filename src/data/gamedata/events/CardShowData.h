#pragma once

#include "data/types/GameItem.h"

namespace qm {

struct CardShowStageData {
    int Stage = 1;
    int CardCount = 1;
    int BoardTargetCount = 1;  ///< Targets among the cards of each board.
    int StageTargetCount = 1;  ///< Targets to find in all, over as many boards as it takes.
};

struct CardShowStageRewardData {
    int Stage = 1;
    GameItemType RewardType = GameItemType::Coin;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;

    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
};

}  // namespace qm
