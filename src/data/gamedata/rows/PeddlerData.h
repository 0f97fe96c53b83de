#pragma once

#include <string>

#include "core/Enum.h"
#include "data/types/GameItem.h"

namespace qm {

QM_ENUM(PeddlerPoolType, TileObject, Item, Costume);

struct PeddlerConfigData {
    int Index = -1;
    std::string Comment{};
    int RefreshIntervalMinutes = 0;
    int RefreshGemCost = 0;
};

/// Something that the peddler may draw for a round.
struct PeddlerPoolData {
    int Index = 0;
    PeddlerPoolType PoolType = PeddlerPoolType::TileObject;
    std::string Comment{};
    GameItemType RewardType = GameItemType::TileObject;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;
    int Weight = 0;
    GameItemType PriceType = GameItemType::Coin;
    int PriceAmount = 0;
    int PurchaseLimit = 0;  ///< In one round; 0 for none.

    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
    GameItem Price() const { return {PriceType, PriceAmount, GameItem::NoIndex}; }
};

/// A theme package that the peddler may feature.
struct PeddlerIapPoolData {
    int Index = 0;
    std::string Comment{};
    int ThemeIndex = 0;
    int ShopIndex = 0;
    int Weight = 0;
};

}  // namespace qm
