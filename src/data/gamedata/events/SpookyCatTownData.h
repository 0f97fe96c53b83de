/*
 * Holds the rows of one token-shop event: its settings, houses, encounters and exchange offers.
 * The small methods derive totals and averages from the fields on each call, so nothing cached can
 * go stale when a field changes. Milestones, daily missions and shop items reuse the seasonal
 * templates with this event's own enums.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/gamedata/events/SeasonalEventData.h"
#include "data/types/LiveOpsTypes.h"

namespace qm {

struct SpookyCatTownConfigData {
    static constexpr int EncounterWeightPermilleTotal = 1000;

    int MaxPassStreak = 3;
    int BoxSlotCount = 3;
    int TopBoxSlotCount = 1;
    int EncounterWeightHouse = 826;
    int EncounterWeightTree = 87;
    int EncounterWeightExchange = 87;
    int AdSkipTreePityKnockCount = 40;  ///< Knocks without a tree after which one is certain; 0 for never.
    int AdSkipTreeRewardAmount = 1;
    int ExchangeCostSeasonToken = 200;
    int ProtagonistCatId = 1000;

    // The boxes left once the top ones are taken out: 3 - 1 = 2 by default.
    int BaseBoxSlotCount() const { return BoxSlotCount - TopBoxSlotCount; }
    // Widened before adding, so that three large ints cannot overflow. The defaults give 826 + 87
    // + 87 = 1000, which equals EncounterWeightPermilleTotal.
    std::int64_t EncounterWeightTotal() const {
        return std::int64_t{EncounterWeightHouse} + EncounterWeightTree + EncounterWeightExchange;
    }
};

/// A tier of house, and what its mystery boxes hold.
struct SpookyCatTownHouseData {
    int Tier = 0;
    int SpawnWeight = 0;  ///< Percent.
    int BaseBoxValue = 0;
    int TopBoxValue = 0;
    int HouseArtIndex = 0;
    std::string Comment{};

    // The mean over two base boxes and one top box: values 10 and 40 give (2 * 10 + 40) / 3 = 20.
    // The 2 and the 3 are fixed here and match the default slot counts.
    double ExpectedValue() const { return (2.0 * BaseBoxValue + TopBoxValue) / 3; }
};

struct SpookyCatTownEncounterData {
    // The type is qualified because the field has the same name. Before `::` lookup ignores the
    // field, so the initialiser still finds the enum.
    qm::EncounterType EncounterType = EncounterType::House;
    SpookyCatTownRewardType RewardType = SpookyCatTownRewardType::Coin;
    int RewardAmount = 0;
    bool CountsHouseIndex = false;
    bool CountsKnock = false;

    bool HasImmediateReward() const { return RewardAmount > 0; }
};

/// Something that the surprise exchange may hand out.
struct SpookyCatTownExchangeOfferData {
    int OfferIndex = 0;
    SpookyCatTownRewardType RewardType = SpookyCatTownRewardType::Coin;
    int RewardIndex = GameItem::NoIndex;
    int AmountMin = 0;
    int AmountMax = 0;
    std::vector<int> AmountWeights{};  ///< One for each amount from the least to the most.
    int OfferWeight = 0;               ///< Percent.
    std::string Comment{};

    // Counts both ends, so 2 to 5 is 4 steps. The subtraction is done in 64 bits and cannot
    // overflow, and a maximum below the minimum gives 0 or less.
    std::int64_t AmountStepCount() const { return std::int64_t{AmountMax} - AmountMin + 1; }
    double ExpectedAmount() const;
};

using SpookyCatTownMilestoneData = SeasonalMilestoneData<SpookyCatTownRewardType>;
using SpookyCatTownDailyMissionData = SeasonalDailyMissionData<SpookyCatTownMissionType, SpookyCatTownRewardType>;
using SpookyCatTownShopItemData = SeasonalShopItemData<SpookyCatTownRewardType>;

}  // namespace qm
