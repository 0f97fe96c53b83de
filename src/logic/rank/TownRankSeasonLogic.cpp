/*
 * Answers questions about a ranking season from its period's times, and uses the answers to freeze
 * fixed scores and to find rewards still owed. The close of scoring is the turning point: the
 * accelerate window ends at that instant and aggregation begins. Functions that take a time
 * compare against the one passed in, so a caller should use one utcNow for a whole operation.
 * Snapshots and claims both rely on IsScoreClosed, and so share its answer for a season that is
 * not in the table.
 */
#include "logic/rank/TownRankSeasonLogic.h"

#include <algorithm>
#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {

namespace TownRankSeasonLogic {
namespace {

// The caller passes the field to read, so the three getters share one lookup and one fallback.
DateTime TimeOf(std::string_view seasonId, DateTime TownRankPeriodData::* moment) {
    const auto* period = GameDataContainer::GetTownRankPeriod(seasonId);
    return period ? period->*moment : ServerTimeProvider::UtcNow();
}

/// In a short season, a stretch before the close is at most half of the time for scoring.
double LeadSeconds(const TownRankPeriodData& period, double wanted) {
    // With 90 minutes of scoring, half is 2700 seconds: a wanted 1800 stays 1800, and a wanted
    // 3600 becomes 2700. The lower bound gives 0 if the close comes before the start. The wanted
    // lead must not be negative, since std::clamp needs its bounds in order.
    return std::clamp((period.ScoreCloseUtc - period.StartUtc).TotalSeconds() / 2, 0.0, wanted);
}

}  // namespace

std::string GetSeasonId(DateTime utcNow) {
    const auto* period = GameDataContainer::GetActiveTownRankPeriod(utcNow);
    return period ? period->SeasonId : "";
}

DateTime GetSeasonStartUtc(std::string_view seasonId) {
    return TimeOf(seasonId, &TownRankPeriodData::StartUtc);
}

DateTime GetScoreCloseUtc(std::string_view seasonId) {
    return TimeOf(seasonId, &TownRankPeriodData::ScoreCloseUtc);
}

DateTime GetSeasonEndUtc(std::string_view seasonId) {
    return TimeOf(seasonId, &TownRankPeriodData::EndUtc);
}

bool IsScoreClosed(std::string_view seasonId, DateTime utcNow) {
    const auto* period = GameDataContainer::GetTownRankPeriod(seasonId);
    return !period || utcNow >= period->ScoreCloseUtc;
}

bool IsSeasonEnded(std::string_view seasonId, DateTime utcNow) {
    const auto* period = GameDataContainer::GetTownRankPeriod(seasonId);
    return !period || utcNow >= period->EndUtc;
}

DateTime NotifTimeFor(const TownRankPeriodData& period) {
    return period.ScoreCloseUtc.AddSeconds(-LeadSeconds(period, NotifBeforeSeconds));
}

DateTime GetNotifTimeUtc(std::string_view seasonId) {
    const auto* period = GameDataContainer::GetTownRankPeriod(seasonId);
    return period ? NotifTimeFor(*period) : ServerTimeProvider::UtcNow();
}

int AccelerateSecondsFor(const TownRankPeriodData& period) {
    // The cast drops a fraction of a second, and IsAccelerate counts back by this same whole
    // number.
    return static_cast<int>(LeadSeconds(period, AccelerateWindowSeconds));
}

bool IsAccelerate(const TownRankPeriodData& period, DateTime utcNow) {
    return period.ScoreCloseUtc.AddSeconds(-AccelerateSecondsFor(period)) <= utcNow && utcNow < period.ScoreCloseUtc;
}

bool IsInAccelerateWindow(DateTime utcNow) {
    const auto* period = GameDataContainer::GetActiveTownRankPeriod(utcNow);
    return period && IsAccelerate(*period, utcNow);
}

bool IsAggregation(const TownRankPeriodData& period, DateTime utcNow) {
    // The close belongs to this window and the end does not, so no instant is in both this and the
    // accelerate window.
    return period.ScoreCloseUtc <= utcNow && utcNow < period.EndUtc;
}

bool IsInAggregationWindow(DateTime utcNow) {
    const auto* period = GameDataContainer::GetActiveTownRankPeriod(utcNow);
    return period && IsAggregation(*period, utcNow);
}

}  // namespace TownRankSeasonLogic

namespace TownRankSnapshotLogic {

// A negative snapshot means that none was taken, so the score is raised to at least 0 before it is
// stored. This overwrites an earlier stamp, so the caller must first check that the season may
// still be stamped.
bool StampActiveSeason(TownRankSeasonSaveRecord& record, int fixedScore) {
    const int stamp = std::max(fixedScore, 0);
    return std::exchange(record.FixedScoreSnapshot, stamp) != stamp;
}

bool BackfillClosedSeasons(PlayerSaveData& save, int fixedScore, DateTime utcNow) {
    bool hasChanged = false;
    for (const auto& record : save.TownRank().TownRankSeasons()) {
        // A snapshot of 0 or more is kept, which makes repeated calls harmless. The rest get the
        // fixed score of this call.
        if (record->SeasonId.empty() || record->FixedScoreSnapshot >= 0) continue;
        if (TownRankSeasonLogic::IsScoreClosed(record->SeasonId, utcNow)) {
            // With |= the stamp runs for each closed season; a short-circuiting || would stop
            // stamping after the first change.
            hasChanged |= StampActiveSeason(*record, fixedScore);
        }
    }
    return hasChanged;
}

int ResolveFixedScoreForSeason(const TownRankSeasonSaveRecord* record, int currentFixedScore, bool isScoreClosed) {
    // With a snapshot of 500 and a current score of 650, a closed season gives 500 and an open one
    // 650. A closed season without a snapshot also gives the current score.
    return record && isScoreClosed && record->FixedScoreSnapshot >= 0 ? record->FixedScoreSnapshot : currentFixedScore;
}

}  // namespace TownRankSnapshotLogic

namespace TownRankClaimLogic {

// Searches in the order of the save. The result is the save's own shared record, not a copy, so a
// change to it changes the save.
std::shared_ptr<TownRankSeasonSaveRecord> FindClaimableSeason(const PlayerSaveData& save, DateTime utcNow) {
    for (const auto& record : save.TownRank().TownRankSeasons()) {
        const bool isOwed = record->Participation != RankParticipationState::NotEntered &&
                            record->RewardState != RankRewardState::Claimed;
        if (isOwed && TownRankSeasonLogic::IsScoreClosed(record->SeasonId, utcNow)) return record;
    }
    return nullptr;
}

bool HasClaimableReward(const PlayerSaveData& save, DateTime utcNow) {
    return FindClaimableSeason(save, utcNow) != nullptr;
}

}  // namespace TownRankClaimLogic

}  // namespace qm
