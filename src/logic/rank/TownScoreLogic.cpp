/*
 * Works out a town's fixed score from its cats, regions, level and workshop, and averages the
 * happiness of its cats. Itemize makes the list of parts and Total adds it up, so the breakdown
 * and the total come from the same numbers. The overloads that take a save gather the counts and
 * pass them on, while the others work on plain values. IsValidOwnedCat is the shared test of which
 * cats count.
 */
#include "logic/rank/TownScoreLogic.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"

namespace qm {
namespace {

using Breakdown = std::vector<TownScoreFixedReasonEntry>;

// A negative count scores as 0. The product is taken in 64 bits and then clamped: 3,000,000 at
// 1,000 each would be 3,000,000,000 and becomes 2,147,483,647. The lower limit matters because
// scoreEach may be negative.
int ScoreFor(int count, int scoreEach) {
    using Limits = std::numeric_limits<int>;
    const std::int64_t score = std::int64_t{std::max(count, 0)} * scoreEach;
    return static_cast<int>(std::clamp<std::int64_t>(score, Limits::min(), Limits::max()));
}

Breakdown Itemize(const TownScoreConfigData& config, int ownedCatCount, int unlockedRegionCount, int clearedLevel,
                  bool isMoleWorkshopOpen, int tileObjectScore) {
    using enum TownScoreFixedReasonType;
    // These three entries are present even when they score 0.
    Breakdown entries{{OwnedCat, TownScoreLogic::CalculateOwnedCatScore(config, ownedCatCount)},
                      {RegionUnlock, ScoreFor(unlockedRegionCount, config.ScorePerUnlockedRegion)},
                      {LevelClear, ScoreFor(clearedLevel, config.ScorePerClearedLevel)}};
    if (isMoleWorkshopOpen) entries.push_back({MoleWorkshop, std::max(tileObjectScore, 0)});
    return entries;
}

int Total(const Breakdown& entries) {
    int total = 0;
    // Each entry can be as large as an int holds, so a plain sum could overflow.
    for (const auto& entry : entries) total = SaturatingAdd(total, entry.Score);
    return total;
}

}  // namespace

QM_RULE_OBJECT(TownScoreLogic, TownScore);

int TownScoreLogic::CalculateTotalScore(const PlayerSaveData& save) {
    return Total(GetFixedScoreBreakdown(save));
}

int TownScoreLogic::CalculateTotalScore(const TownScoreConfigData& config, int ownedCatCount, int unlockedRegionCount,
                                        int clearedLevel, bool isMoleWorkshopOpen, int tileObjectScore) {
    return Total(
        Itemize(config, ownedCatCount, unlockedRegionCount, clearedLevel, isMoleWorkshopOpen, tileObjectScore));
}

// Each part is raised to 0 on its own, so a negative one can't eat into the other: -20 and 300
// give 300.
int TownScoreLogic::ComputeSeasonScore(int fixedScore, int weeklyScore) {
    return SaturatingAdd(std::max(fixedScore, 0), std::max(weeklyScore, 0));
}

int TownScoreLogic::CalculateDisplayScore(const PlayerSaveData& save, DateTime utcNow) {
    const int fixedScore = CalculateTotalScore(save);
    // A lookup that finds no record for the current season leaves the fixed score alone. The fixed
    // part is worked out afresh here, not read from the season's snapshot.
    const auto record = save.TownRank().FindTownRankSeason(TownRankSeasonLogic::GetSeasonId(utcNow));
    return record ? ComputeSeasonScore(fixedScore, record->WeeklyScore) : fixedScore;
}

Breakdown TownScoreLogic::GetFixedScoreBreakdown(const PlayerSaveData& save) {
    const TownScoreConfigData* config = GameDataContainer::TownScoreConfig();
    // Without a config there are no entries, and the total is therefore 0.
    if (!config) return {};
    const MoleWorkshopLogic& workshop = GameLogic::MoleWorkshop();
    const bool isOpen = workshop.IsMoleWorkshopOpen();
    const int objectScore = isOpen ? workshop.CalculateTileObjectScoreContribution(save) : 0;
    return Itemize(*config, CountOwnedCats(save), CountUnlockedRegions(save), save.Level(), isOpen, objectScore);
}

int TownScoreLogic::CalculateOwnedCatScore(const TownScoreConfigData& config, int ownedCatCount) {
    // At 20 points each and a maximum of 500, 30 cats earn 600 and get 500. A negative maximum
    // counts as 0.
    return std::min(ScoreFor(ownedCatCount, config.ScorePerOwnedCat), std::max(config.MaxOwnedCatScore, 0));
}

int TownScoreLogic::CountOwnedCats(const PlayerSaveData& save) {
    return static_cast<int>(std::ranges::count_if(save.Cats(), [](const auto& cat) { return IsValidOwnedCat(*cat); }));
}

int TownScoreLogic::CountUnlockedRegions(const PlayerSaveData& save) {
    // The size is made an int before 1 is taken off, so an empty list gives -1 and then 0; an
    // unsigned size would wrap around. Four regions give 3.
    return std::max(static_cast<int>(save.Town().UnlockedRegionIndices().size()) - 1, 0);
}

bool TownScoreLogic::IsValidOwnedCat(const CatSaveRecord& cat) {
    return cat.CatId > 0 && !cat.CatInstanceId.empty();
}

// The validity test applies to the fallback search, not to the cat found by the chosen id. Null if
// neither way finds one.
std::shared_ptr<CatSaveRecord> TownScoreLogic::ResolveRepresentativeCat(const PlayerSaveData& save) {
    if (auto chosen = save.GetCatByInstanceId(save.Profile().RepresentativeCatInstanceId())) return chosen;
    const auto first = std::ranges::find_if(save.Cats(), [](const auto& cat) { return IsValidOwnedCat(*cat); });
    return first == save.Cats().end() ? nullptr : *first;
}

namespace TownHallLogic {

TownAverageHappiness CalculateTownAverageHappiness(std::span<const int> happinessValues) {
    // Returns a count and an average of 0, and keeps the division below from dividing by zero.
    if (happinessValues.empty()) return {};
    const auto count = static_cast<int>(happinessValues.size());
    // The 64-bit start value makes the whole sum 64-bit. For 60, 75 and 90 it is 225, and the
    // average 75.
    const auto sum = std::accumulate(happinessValues.begin(), happinessValues.end(), std::int64_t{0});
    return {count, static_cast<float>(sum) / static_cast<float>(count)};
}

// Cats that fail the test are left out of both the sum and the count, so they don't pull the
// average down.
TownAverageHappiness CalculateTownAverageHappiness(const RecordList<CatSaveRecord>& cats) {
    std::vector<int> values;
    for (const auto& cat : cats) {
        if (TownScoreLogic::IsValidOwnedCat(*cat)) values.push_back(cat->HappinessValue);
    }
    return CalculateTownAverageHappiness(values);
}

}  // namespace TownHallLogic

}  // namespace qm
