#pragma once

#include <optional>
#include <vector>

#include "data/gamedata/events/SpookyCatTownData.h"

namespace qm {

/// The rows that decide the spooky town's economy, in order of tier and of offer.
struct SpookyCatTownBalanceTable {
    /// None without the settings or without houses.
    static std::optional<SpookyCatTownBalanceTable> TryCreateFromGameData();

    SpookyCatTownBalanceTable(const SpookyCatTownConfigData& config, std::vector<SpookyCatTownHouseData> houses,
                              std::vector<SpookyCatTownExchangeOfferData> exchangeOffers);

    SpookyCatTownConfigData Config;
    std::vector<SpookyCatTownHouseData> Houses;
    std::vector<SpookyCatTownExchangeOfferData> ExchangeOffers;
    double HouseSpawnWeightTotal = 0;
};

/// What the spooky town's tables are worth on average, for whoever balances them. The game itself never asks.
namespace SpookyCatTownSimulation {

using Table = SpookyCatTownBalanceTable;

inline constexpr int PremiumFeedIndex = 2002;

double HouseTierExpectedValue(const SpookyCatTownHouseData& house);
/// Of knocking at the first house met.
double KnockExpectedValue(const Table& table);
/// Of meeting a house when passing it is worth `passValue`.
double ExpectedValueWithPassOption(const Table& table, double passValue);

// For a player who knocks exactly when a house is worth as much as passing it. The lists are by passes left.

double OptimalStrategyExpectedValue(const Table& table, int passLimit);
std::vector<double> OptimalStrategyThresholds(const Table& table, int passLimit);
std::vector<int> OptimalKnockTierThresholds(const Table& table, int passLimit);
/// The lowest tier worth `passValue`; one above the highest when none is.
int ResolveKnockTierThreshold(const Table& table, double passValue);

// For a player who passes every house below a tier for as long as passes last.

double FixedThresholdStrategyExpectedValue(const Table& table, int minKnockTier, int passLimit);
double HousesPerKnock(const Table& table, int minKnockTier, int passLimit);

/// The share of knocks that bring a tree, pity included, and the share of trees that pity brings.
double AdSkipTreeEffectiveRate(const Table& table);
double AdSkipTreePityShare(const Table& table);

double ExchangeExpectedValueInGems(const Table& table);
double GemValuePerUnit(const SpookyCatTownExchangeOfferData& offer);

}  // namespace SpookyCatTownSimulation
}  // namespace qm
