#pragma once

#include <string>

#include "data/types/GameItem.h"

namespace qm {

/// A patch of litter to dig through.
struct DungDigStageData {
    int Stage = 1;
    int GridWidth = 1;
    int GridHeight = 1;
    GameItemType RewardType = GameItemType::Coin;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;
    std::string PoopIndicesRaw{};  ///< What lies buried: keys of the poop table between bars or commas.

    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
    int TotalCells() const { return GridWidth * GridHeight; }
};

struct DungDigPoopData {
    int Index = 0;
    int Width = 1;
    int Height = 1;
    std::string ColorName{};
    std::string SpritePath{};

    int CellCount() const { return Width * Height; }
};

}  // namespace qm
