/*
 * Awards points for play and records them on the current season's save record. The Scorings table
 * ties each kind of play to its tally field, its points and its cap, and the functions look up
 * their rules there. The adding functions all end in the AddWeeklyScore that takes a requested
 * delta, which applies the cap, updates the totals, refreshes the fixed score snapshot and marks
 * the save dirty.
 */
#include "logic/rank/WeeklyScoreLogic.h"

#include <algorithm>
#include <string>

#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

using enum WeeklyScoreKind;
using Record = TownRankSeasonSaveRecord;

struct Scoring {
    WeeklyScoreKind Kind;
    // Names the field of the season record that this kind adds to, so one piece of code can serve
    // all the kinds.
    int Record::* Tally;
    int Points;
    // The default is 0 and means unlimited, not that nothing may be earned.
    int Cap = WeeklyScoreLogic::NoWeeklyCap;
};

// A kind without a row here scores nothing and is missing from the breakdown, whose order is the
// order of these rows.
constexpr Scoring Scorings[] = {
    {WinStreakEnter, &Record::WinStreakEnterScore, 100},
    {TileObjectAcquire, &Record::TileObjectAcquireScore, WeeklyScoreLogic::TileObjectAcquireBaseScore},
    {TileObjectLevelUp, &Record::TileObjectLevelUpScore, 20},
    {CatAcquire, &Record::CatAcquireScore, 10, WeeklyScoreLogic::WeeklyCatAcquireCap},
    {LevelProgress, &Record::LevelProgressScore, 10},
    {HappinessRaise, &Record::HappinessRaiseScore, 1, WeeklyScoreLogic::WeeklyHappinessRaiseCap},
    {CatBusDepart, &Record::CatBusDepartScore, 50},
    {PaintApply, &Record::PaintApplyScore, 20, WeeklyScoreLogic::WeeklyPaintApplyCap},
};

const Scoring* FindScoring(WeeklyScoreKind kind) {
    const auto* found = std::ranges::find(Scorings, kind, &Scoring::Kind);
    return found == std::end(Scorings) ? nullptr : found;
}

}  // namespace

QM_RULE_OBJECT(WeeklyScoreLogic, WeeklyScore);

int WeeklyScoreLogic::GetWeeklyDelta(WeeklyScoreKind kind) {
    const Scoring* scoring = FindScoring(kind);
    return scoring ? scoring->Points : 0;
}

int WeeklyScoreLogic::GetTileObjectAcquireDelta(int tileObjectId) {
    return GameDataContainer::IsCoinPurchasableTileObject(tileObjectId) ? CoinShopTileObjectAcquireScore
                                                                        : TileObjectAcquireBaseScore;
}

int WeeklyScoreLogic::GetWeeklyCap(WeeklyScoreKind kind) {
    const Scoring* scoring = FindScoring(kind);
    return scoring ? scoring->Cap : NoWeeklyCap;
}

int WeeklyScoreLogic::ComputeCappedDelta(int currentScore, int requestedDelta, int cap) {
    // At 495 of 500, a request for 10 gives 5. A score already past the cap leaves negative room,
    // which becomes 0. Don't pass NoWeeklyCap, which would be taken as a real cap of 0;
    // AddWeeklyScore tests for it first.
    return std::max(std::min(cap - currentScore, requestedDelta), 0);
}

int WeeklyScoreLogic::AddWeeklyScore(PlayerSaveData& save, WeeklyScoreKind kind, DateTime utcNow) {
    return AddWeeklyScore(save, kind, GetWeeklyDelta(kind), utcNow);
}

int WeeklyScoreLogic::AddWeeklyScore(PlayerSaveData& save, WeeklyScoreKind kind, int requestedDelta, DateTime utcNow) {
    const Scoring* scoring = FindScoring(kind);
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(utcNow);
    // Must come before the record is fetched, or one would be created under an empty season id.
    if (!scoring || seasonId.empty()) return 0;

    const auto record = save.TownRank().GetOrCreateTownRankSeason(seasonId);
    int& tally = (*record).*scoring->Tally;
    const int delta =
        scoring->Cap == NoWeeklyCap ? requestedDelta : ComputeCappedDelta(tally, requestedDelta, scoring->Cap);
    // Also turns away negative requests, so this function can't take points off.
    if (delta <= 0) return 0;

    tally = SaturatingAdd(tally, delta);
    // The same capped delta goes to the tally and the season total, which keeps the two in step.
    record->WeeklyScore = SaturatingAdd(record->WeeklyScore, delta);
    // Stamping with each gain keeps the snapshot recent while scoring is open. After the close it
    // must stay as it is, or later growth of the town would count.
    if (!TownRankSeasonLogic::IsScoreClosed(seasonId, utcNow)) {
        TownRankSnapshotLogic::StampActiveSeason(*record, TownScoreLogic::ComputeFixedScore(save));
    }
    save.MarkDirty();
    return delta;
}

int WeeklyScoreLogic::AddHappinessRaiseScore(PlayerSaveData& save, int raiseCount, DateTime utcNow) {
    // The number of raises is itself the requested points, one for each. With a tally of 2990 and
    // a cap of 3000, 25 raises add 10.
    return raiseCount < 1 ? 0 : AddWeeklyScore(save, HappinessRaise, raiseCount, utcNow);
}

int WeeklyScoreLogic::AddTileObjectAcquireScore(PlayerSaveData& save, int tileObjectId, DateTime utcNow) {
    return AddWeeklyScore(save, TileObjectAcquire, GetTileObjectAcquireDelta(tileObjectId), utcNow);
}

std::vector<WeeklyScoreReasonEntry> WeeklyScoreLogic::GetWeeklyScoreBreakdown(const Record* record) {
    if (!record) return {};
    std::vector<WeeklyScoreReasonEntry> entries;
    for (const Scoring& scoring : Scorings) entries.push_back({scoring.Kind, record->*scoring.Tally});
    return entries;
}

}  // namespace qm
