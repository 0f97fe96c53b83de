#pragma once

#include <algorithm>
#include <vector>

#include "data/types/GameItem.h"

namespace qm {

// The rows that the two token-shop events have in common, each with its own kinds of reward and mission.

/// A reward for playing so many times in one cycle.
template <class Reward>
struct SeasonalMilestoneData {
    int Threshold = 1;
    Reward RewardType = Reward::Coin;
    int RewardIndex = GameItem::NoIndex;  ///< A costume with no index is the next of the shop's costumes.
    int RewardAmount = 0;
};

/// A task that comes back every day. Missions that share a slot are alternatives.
template <class Mission, class Reward>
struct SeasonalDailyMissionData {
    int MissionIndex = 1;
    int SlotIndex = 1;
    Mission MissionType = Mission::Login;
    int TargetAmount = 1;
    std::vector<int> TargetAmountSteps{};  ///< When given, the target after each of today's claims.
    Reward RewardType = Reward::Coin;
    int RewardAmount = 0;
    int DailyClaimLimit = 0;  ///< 0 for none.

    int GetTargetAmount(int claimsToday) const {
        if (TargetAmountSteps.empty()) return TargetAmount;
        return TargetAmountSteps[std::clamp(claimsToday, 0, static_cast<int>(TargetAmountSteps.size()) - 1)];
    }
};

template <class Reward>
struct SeasonalShopItemData {
    int ShopItemIndex = 1;
    Reward RewardType = Reward::Coin;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;
    int CostSeasonToken = 0;
    int PurchaseLimit = 0;        ///< In one period; 0 for none.
    bool RequirePackage = false;  ///< Sold only to owners of the event's package.
};

}  // namespace qm
