#pragma once

#include <string>

#include "core/Color.h"
#include "core/time/DateTime.h"
#include "data/types/GameItem.h"

namespace qm {

/// The look of a season pass, and how experience past its last level turns into gems.
struct SeasonData {
    int Index = 0;
    std::string Comment{};
    std::string ExpIconPath{};
    int BonusBankExpPerConversion = 5;
    int BonusBankGemPerConversion = 10;
    int BonusBankMaxGem = 500;
    std::string WindowPrefab{};
    Color CoreColor{1, 1, 1, 1};
};

/// One run of a season.
struct SeasonPeriodData {
    int Index = 0;
    int SeasonIndex = 0;
    DateTime StartDateUtc{};
    DateTime EndDateUtc{};

    bool IsActive(DateTime utcNow) const { return StartDateUtc <= utcNow && utcNow < EndDateUtc; }
};

/// One level of a season's track.
struct SeasonRewardData {
    int SeasonIndex = 0;
    int Level = 1;
    int RequireExp = 0;  ///< On top of the level before.
    GameItemType FreeRewardType = GameItemType::Coin;
    int FreeRewardAmount = 0;
    int FreeRewardIndex = GameItem::NoIndex;
    GameItemType PaidRewardType = GameItemType::Coin;
    int PaidRewardAmount = 0;
    int PaidRewardIndex = GameItem::NoIndex;

    GameItem FreeReward() const { return {FreeRewardType, FreeRewardAmount, FreeRewardIndex}; }
    GameItem PaidReward() const { return {PaidRewardType, PaidRewardAmount, PaidRewardIndex}; }
};

}  // namespace qm
