#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/Enum.h"
#include "core/time/DateTime.h"
#include "data/savedata/SaveDomain.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;
struct TownScoreConfigData;

QM_ENUM(TownScoreFixedReasonType, OwnedCat, RegionUnlock, LevelClear, MoleWorkshop);

struct TownScoreFixedReasonEntry {
    TownScoreFixedReasonType Reason = TownScoreFixedReasonType::OwnedCat;
    int Score = 0;

    bool operator==(const TownScoreFixedReasonEntry&) const = default;
};

/// The fixed part of a town's ranking score: what the town is worth as it stands, whatever the week.
class TownScoreLogic final : public RuleObject {
public:
    static int CalculateTotalScore(const PlayerSaveData& save);
    static int CalculateTotalScore(const TownScoreConfigData& config, int ownedCatCount, int unlockedRegionCount,
                                   int clearedLevel, bool isMoleWorkshopOpen, int tileObjectScore);
    static int ComputeFixedScore(const PlayerSaveData& save) { return CalculateTotalScore(save); }
    static int ComputeSeasonScore(int fixedScore, int weeklyScore);
    /// The fixed score and this week's points together.
    static int CalculateDisplayScore(const PlayerSaveData& save, DateTime utcNow);
    /// The workshop has an entry only once it is open.
    static std::vector<TownScoreFixedReasonEntry> GetFixedScoreBreakdown(const PlayerSaveData& save);
    static int CalculateOwnedCatScore(const TownScoreConfigData& config, int ownedCatCount);

    static int CountOwnedCats(const PlayerSaveData& save);
    /// Without the one that everybody starts in.
    static int CountUnlockedRegions(const PlayerSaveData& save);
    static bool IsValidOwnedCat(const CatSaveRecord& cat);
    /// The cat that the player chose, or else their first.
    static std::shared_ptr<CatSaveRecord> ResolveRepresentativeCat(const PlayerSaveData& save);
};

namespace TownHallLogic {

struct TownAverageHappiness {
    int OwnedCatCount = 0;
    float Average = 0;

    bool HasOwnedCats() const { return OwnedCatCount > 0; }
};

TownAverageHappiness CalculateTownAverageHappiness(std::span<const int> happinessValues);
TownAverageHappiness CalculateTownAverageHappiness(const RecordList<CatSaveRecord>& cats);

}  // namespace TownHallLogic

}  // namespace qm
