#pragma once

#include <vector>

#include "core/Enum.h"
#include "core/time/DateTime.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct TownRankSeasonSaveRecord;

QM_ENUM(WeeklyScoreKind, WinStreakEnter, TileObjectAcquire, TileObjectLevelUp, CatAcquire, LevelProgress,
        HappinessRaise, CatBusDepart, PaintApply);

struct WeeklyScoreReasonEntry {
    WeeklyScoreKind Kind = WeeklyScoreKind::WinStreakEnter;
    int Score = 0;
};

/// The points that playing earns in the current ranking season. What could be repeated without end has a cap.
class WeeklyScoreLogic final : public RuleObject {
public:
    static constexpr int TileObjectAcquireBaseScore = 30;
    static constexpr int CoinShopTileObjectAcquireScore = 3;
    static constexpr int WeeklyCatAcquireCap = 500;
    static constexpr int WeeklyHappinessRaiseCap = 3000;
    static constexpr int WeeklyPaintApplyCap = 1000;
    static constexpr int NoWeeklyCap = 0;

    /// The points for doing it once.
    static int GetWeeklyDelta(WeeklyScoreKind kind);
    static int GetTileObjectAcquireDelta(int tileObjectId);
    static int GetWeeklyCap(WeeklyScoreKind kind);
    static int ComputeCappedDelta(int currentScore, int requestedDelta, int cap);

    // Each gives the points that it added: none between seasons, or past the cap.
    static int AddWeeklyScore(PlayerSaveData& save, WeeklyScoreKind kind, DateTime utcNow);
    static int AddWeeklyScore(PlayerSaveData& save, WeeklyScoreKind kind, int requestedDelta, DateTime utcNow);
    static int AddHappinessRaiseScore(PlayerSaveData& save, int raiseCount, DateTime utcNow);
    static int AddTileObjectAcquireScore(PlayerSaveData& save, int tileObjectId, DateTime utcNow);

    /// One entry for each kind; none without a record.
    static std::vector<WeeklyScoreReasonEntry> GetWeeklyScoreBreakdown(const TownRankSeasonSaveRecord* record);
};

}  // namespace qm
