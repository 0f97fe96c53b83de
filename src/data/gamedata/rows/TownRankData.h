#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/time/DateTime.h"
#include "data/types/GameItem.h"

namespace qm {

QM_ENUM(TownRankBoundType, AbsoluteRank, Percentile, Fallback);

/// A ranking week. Scores count until the score close; from then to the end they are added up.
struct TownRankPeriodData {
    int Index = 0;
    std::string SeasonId{};
    DateTime StartUtc{};
    DateTime ScoreCloseUtc{};
    DateTime EndUtc{};

    bool IsActive(DateTime utcNow) const { return StartUtc <= utcNow && utcNow < EndUtc; }
};

/// What the ranks up to a bound win. The first tier that covers a rank counts.
struct TownRankRewardTierData {
    static constexpr int MaxRewardCount = 3;

    int Index = 0;
    TownRankBoundType BoundType = TownRankBoundType::Fallback;
    int BoundValue = 0;
    std::vector<GameItem> Rewards{};
    std::string IconPath{};
    std::string Comment{};
};

/// The weights of a town's fixed score.
struct TownScoreConfigData {
    int ScorePerOwnedCat = 20;
    int ScorePerUnlockedRegion = 100;
    int ScorePerClearedLevel = 1;
    int MaxOwnedCatScore = 1000;
};

}  // namespace qm
