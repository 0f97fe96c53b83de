#pragma once

#include "data/gamedata/events/SeasonalEventData.h"
#include "data/types/LiveOpsTypes.h"

namespace qm {

/// A place where a ball leaves the board, and what that pays.
struct SummerPinballOutletData {
    int OutletIndex = 0;
    int SeasonTokenAmount = 0;
};

using SummerPinballMilestoneData = SeasonalMilestoneData<SummerPinballRewardType>;
using SummerPinballDailyMissionData = SeasonalDailyMissionData<SummerPinballMissionType, SummerPinballRewardType>;
using SummerPinballShopItemData = SeasonalShopItemData<SummerPinballRewardType>;

}  // namespace qm
