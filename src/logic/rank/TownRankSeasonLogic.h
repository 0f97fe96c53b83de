#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"

namespace qm {

class PlayerSaveData;
struct TownRankPeriodData;
struct TownRankSeasonSaveRecord;

/// The ranking's calendar. A season that is not in the table counts as closed and ended, and its times as now.
namespace TownRankSeasonLogic {

inline constexpr int AccelerateWindowSeconds = 3600;
inline constexpr int NotifBeforeSeconds = 1800;

/// Empty between seasons.
std::string GetSeasonId(DateTime utcNow);
DateTime GetSeasonStartUtc(std::string_view seasonId);
DateTime GetScoreCloseUtc(std::string_view seasonId);
DateTime GetSeasonEndUtc(std::string_view seasonId);
bool IsScoreClosed(std::string_view seasonId, DateTime utcNow);
bool IsSeasonEnded(std::string_view seasonId, DateTime utcNow);

/// When to remind the player that scoring is about to close.
DateTime NotifTimeFor(const TownRankPeriodData& period);
DateTime GetNotifTimeUtc(std::string_view seasonId);

// The last stretch before scoring closes, in which ranks change fastest.
int AccelerateSecondsFor(const TownRankPeriodData& period);
bool IsAccelerate(const TownRankPeriodData& period, DateTime utcNow);
bool IsInAccelerateWindow(DateTime utcNow);

// From the close of scoring to the end, while the server adds up.
bool IsAggregation(const TownRankPeriodData& period, DateTime utcNow);
bool IsInAggregationWindow(DateTime utcNow);

}  // namespace TownRankSeasonLogic

/// Keeps a season's fixed score as it was when scoring closed, though the town goes on growing.
namespace TownRankSnapshotLogic {

// Both tell whether anything changed, and leave it to the caller to mark the save dirty.
bool StampActiveSeason(TownRankSeasonSaveRecord& record, int fixedScore);
bool BackfillClosedSeasons(PlayerSaveData& save, int fixedScore, DateTime utcNow);

int ResolveFixedScoreForSeason(const TownRankSeasonSaveRecord* record, int currentFixedScore, bool isScoreClosed);

}  // namespace TownRankSnapshotLogic

namespace TownRankClaimLogic {

/// The first season that the player entered, that has closed, and whose reward they have not taken.
std::shared_ptr<TownRankSeasonSaveRecord> FindClaimableSeason(const PlayerSaveData& save, DateTime utcNow);
bool HasClaimableReward(const PlayerSaveData& save, DateTime utcNow);

}  // namespace TownRankClaimLogic

}  // namespace qm
