/*
 * Works out averages from the event's balance rows: what a house, a knock, a passing strategy, a
 * tree and an exchange are worth. The table copies its rows from game data, then sorts and sums
 * them once in its constructor; the functions below only read it. House averages go through Mean,
 * and the strategies combine those with ExpectedTries. Nothing is rolled at random, so equal
 * tables give equal numbers.
 */
#include "events/spooky/SpookyCatTownSimulation.h"

#include <algorithm>
#include <cmath>

#include "data/gamedata/GameDataContainer.h"

namespace qm {

std::optional<SpookyCatTownBalanceTable> SpookyCatTownBalanceTable::TryCreateFromGameData() {
    // Copies the rows out, so the balance table can sort its own lists and leave the shared game
    // data as it is.
    const auto rowsOf = []<class Row>(const KeyedTable<Row>& table) {
        std::vector<Row> rows;
        for (const auto& [key, row] : table) rows.push_back(row);
        return rows;
    };
    const SpookyCatTownConfigData* config = GameDataContainer::SpookyCatTownConfig();
    const auto houses = rowsOf(GameDataContainer::SpookyCatTownHousesByTier());
    // Missing exchange offers are accepted: their list is then empty and the exchange is worth 0.
    if (!config || houses.empty()) return std::nullopt;
    return SpookyCatTownBalanceTable(*config, houses, rowsOf(GameDataContainer::SpookyCatTownExchangeOffersByIndex()));
}

SpookyCatTownBalanceTable::SpookyCatTownBalanceTable(const SpookyCatTownConfigData& config,
                                                     std::vector<SpookyCatTownHouseData> houses,
                                                     std::vector<SpookyCatTownExchangeOfferData> exchangeOffers)
    : Config(config), Houses(std::move(houses)), ExchangeOffers(std::move(exchangeOffers)) {
    // ResolveKnockTierThreshold takes the first house worth enough, which is the lowest tier only
    // in this order.
    std::ranges::sort(Houses, {}, &SpookyCatTownHouseData::Tier);
    std::ranges::sort(ExchangeOffers, {}, &SpookyCatTownExchangeOfferData::OfferIndex);
    // Summed once; changing Houses later would leave this total stale, and Mean divides by it.
    for (const auto& house : Houses) HouseSpawnWeightTotal += house.SpawnWeight;
}

namespace SpookyCatTownSimulation {
namespace {

using House = SpookyCatTownHouseData;

/// Over the houses as they spawn; 0 when none does.
double Mean(const Table& table, auto valueOf) {
    double sum = 0;
    for (const House& house : table.Houses) sum += valueOf(house) * house.SpawnWeight;
    return table.HouseSpawnWeightTotal > 0 ? sum / table.HouseSpawnWeightTotal : 0;
}

/// The tries until something of that chance happens, when try number `lastTry` always succeeds.
double ExpectedTries(double chance, int lastTry) {
    // Try k + 1 happens only after k failures, so it adds (1 - chance)^k. With chance 0.5 and
    // lastTry 3 the sum is 1 + 0.5 + 0.25 = 1.75; with chance 0 it is lastTry.
    double tries = 0;
    for (int failures = 0; failures < lastTry; ++failures) tries += std::pow(1 - chance, failures);
    return tries;
}

// A mean of ones and zeros is a probability: spawn weights 60, 30 and 10 for tiers 1 to 3 with
// minKnockTier 2 give 0.4.
double KnockChance(const Table& table, int minKnockTier) {
    return Mean(table, [=](const House& house) { return house.Tier >= minKnockTier ? 1.0 : 0.0; });
}

double TreeChance(const Table& table) {
    // The floor of 1 avoids dividing by zero when all encounter weights are 0.
    return table.Config.EncounterWeightTree / std::max(1.0, static_cast<double>(table.Config.EncounterWeightTotal()));
}

}  // namespace

double HouseTierExpectedValue(const House& house) {
    return house.ExpectedValue();
}

double KnockExpectedValue(const Table& table) {
    return Mean(table, HouseTierExpectedValue);
}

double ExpectedValueWithPassOption(const Table& table, double passValue) {
    // Mean would give 0 here and lose the value of passing.
    if (table.HouseSpawnWeightTotal < 1) return passValue;
    return Mean(table, [=](const House& house) { return std::max(house.ExpectedValue(), passValue); });
}

double OptimalStrategyExpectedValue(const Table& table, int passLimit) {
    // Meeting a house with n passes left is worth as much as passing one with n + 1 left, hence
    // the extra entry.
    return OptimalStrategyThresholds(table, std::max(0, passLimit) + 1).back();
}

// Works backwards from the last pass: entry `left` is what passing is worth with that many passes
// left, built on the entry before. After the last pass the next house must be knocked, so entry 1
// is the plain mean. Two equally likely houses worth 10 and 30 give 0, 20, 25, 27.5.
std::vector<double> OptimalStrategyThresholds(const Table& table, int passLimit) {
    std::vector<double> values{0};
    for (int left = 1; left <= passLimit; ++left) {
        values.push_back(left == 1 ? KnockExpectedValue(table) : ExpectedValueWithPassOption(table, values.back()));
    }
    return values;
}

std::vector<int> OptimalKnockTierThresholds(const Table& table, int passLimit) {
    const std::vector<double> values = OptimalStrategyThresholds(table, passLimit);
    std::vector<int> tiers(values.size());
    for (size_t left = 0; left < tiers.size() && !table.Houses.empty(); ++left) {
        // With no pass left any house must be knocked, hence the lowest tier. Without houses the
        // list stays all 0.
        tiers[left] = left == 0 ? HouseTierIds::Min : ResolveKnockTierThreshold(table, values[left]);
    }
    return tiers;
}

int ResolveKnockTierThreshold(const Table& table, double passValue) {
    const auto first =
        std::ranges::find_if(table.Houses, [=](const House& house) { return house.ExpectedValue() >= passValue; });
    return first == table.Houses.end() ? HouseTierIds::Max + 1 : first->Tier;
}

// Adds the knocks made while passes last to the forced knock after them. Equally likely tiers 1
// and 2 worth 10 and 30, with minKnockTier 2 and one pass, give 1 * 15 + 0.5 * 20 = 25.
double FixedThresholdStrategyExpectedValue(const Table& table, int minKnockTier, int passLimit) {
    const double chance = KnockChance(table, minKnockTier);
    const double ofChosen =
        Mean(table, [=](const House& house) { return house.Tier >= minKnockTier ? house.ExpectedValue() : 0; });
    const double passesRunOut = std::pow(1 - chance, std::max(0, passLimit));
    return ExpectedTries(chance, passLimit) * ofChosen + passesRunOut * KnockExpectedValue(table);
}

double HousesPerKnock(const Table& table, int minKnockTier, int passLimit) {
    // The house met after the last pass is knocked whatever its tier, so there is one try more
    // than passes.
    return table.HouseSpawnWeightTotal > 0 ? ExpectedTries(KnockChance(table, minKnockTier), std::max(0, passLimit) + 1)
                                           : 0;
}

double AdSkipTreeEffectiveRate(const Table& table) {
    const int pity = table.Config.AdSkipTreePityKnockCount;
    const double chance = std::max(0.0, TreeChance(table));
    // One tree per average wait: chance 0.5 with pity at 3 gives 1 / 1.75, about 0.57.
    return chance > 0 && pity >= 1 ? 1 / ExpectedTries(chance, pity) : chance;
}

double AdSkipTreePityShare(const Table& table) {
    const int pity = table.Config.AdSkipTreePityKnockCount;
    // Pity decides only after pity - 1 misses in a row: chance 0.5 with pity at 3 gives 0.25.
    return pity >= 1 ? std::pow(1 - TreeChance(table), pity - 1) : 0;
}

double ExchangeExpectedValueInGems(const Table& table) {
    double gems = 0, weights = 0;
    for (const auto& offer : table.ExchangeOffers) {
        // An offer whose type is worth 0 gems still adds its weight and so lowers the average.
        gems += offer.ExpectedAmount() * GemValuePerUnit(offer) * offer.OfferWeight;
        weights += offer.OfferWeight;
    }
    return weights > 0 ? gems / weights : 0;
}

double GemValuePerUnit(const SpookyCatTownExchangeOfferData& offer) {
    switch (offer.RewardType) {
        case SpookyCatTownRewardType::Coin: return 0.5;
        case SpookyCatTownRewardType::Gem: return 1;
        case SpookyCatTownRewardType::AdSkipTicket: return 5.0 / 17;
        case SpookyCatTownRewardType::Feed: return offer.RewardIndex == PremiumFeedIndex ? 0.2 : 0.1;
        default: return 0;
    }
}

}  // namespace SpookyCatTownSimulation
}  // namespace qm
