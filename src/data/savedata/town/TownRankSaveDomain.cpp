/*
 * Keeps score records by season id, creates one on first request and limits how many remain after
 * a load. GetOrCreateTownRankSeason looks up through FindTownRankSeason and hands out the same
 * shared record that the list holds.
 */
#include "data/savedata/town/TownRankSaveDomain.h"

#include "core/Error.h"
#include "data/savedata/RecordUtils.h"

namespace qm {

void TownRankSeasonSaveRecord::EnsureDefaults() {
    RaiseToZero(WeeklyScore, HappinessRaiseScore, PaintApplyScore, WinStreakEnterScore, TileObjectAcquireScore,
                TileObjectLevelUpScore, CatAcquireScore, LevelProgressScore, CatBusDepartScore, ClaimedRank);
    // The floor is -1, not 0, so that a snapshot of zero points stays distinct from none.
    FixedScoreSnapshot = std::max(FixedScoreSnapshot, NoSnapshot);
    ResetIfUndefined(Participation);
    ResetIfUndefined(RewardState);
}

std::shared_ptr<TownRankSeasonSaveRecord> TownRankSaveDomain::FindTownRankSeason(std::string_view seasonId) const {
    if (seasonId.empty()) return nullptr;
    return FindRecordBy(_townRankSeasons, &TownRankSeasonSaveRecord::SeasonId, seasonId);
}

std::shared_ptr<TownRankSeasonSaveRecord> TownRankSaveDomain::GetOrCreateTownRankSeason(std::string_view seasonId) {
    if (seasonId.empty()) throw ArgumentError("seasonId가 비어 있습니다.");
    if (auto existing = FindTownRankSeason(seasonId)) return existing;
    auto created = std::make_shared<TownRankSeasonSaveRecord>(std::string(seasonId));
    _townRankSeasons.push_back(created);
    RaiseChanged();
    return created;
}

void TownRankSaveDomain::InitializeRuntimeState() {
    RepairRecords(_townRankSeasons);
    // Lookups refuse an empty id, so such a record could never be found again.
    std::erase_if(_townRankSeasons, [](const auto& season) { return season->SeasonId.empty(); });
    PruneTownRankSeasons();
}

void TownRankSaveDomain::PruneTownRankSeasons() {
    // Also keeps the iterator subtraction below within the list. With ten seasons the first two
    // are erased and eight stay.
    if (std::ssize(_townRankSeasons) <= TownRankSeasonRetentionCount) return;
    // Season ids sort by time.
    std::ranges::stable_sort(_townRankSeasons, {}, &TownRankSeasonSaveRecord::SeasonId);
    _townRankSeasons.erase(_townRankSeasons.begin(), _townRankSeasons.end() - TownRankSeasonRetentionCount);
}

}  // namespace qm
