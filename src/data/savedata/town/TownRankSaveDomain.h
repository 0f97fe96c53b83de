/*
 * Holds the ranking's weekly score records and the domain that stores them as shared pointers.
 * Callers fetch a season's record by id, from the lookup that may give null or from the one that
 * creates it, and can edit its public fields directly; such an edit raises no change by itself.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "data/savedata/SaveDomain.h"

namespace qm {

QM_ENUM(RankParticipationState, NotEntered, Entered, AwaitingReward);
QM_ENUM(RankRewardState, None, Pending, Claimed);

/// The player's score in one week of the town ranking, in total and by source.
struct TownRankSeasonSaveRecord {
    static constexpr int NoSnapshot = -1;

    // Must stay the first member: the struct has no constructor, so GetOrCreateTownRankSeason
    // builds it by aggregate initialisation, which gives its one argument to the first member.
    std::string SeasonId{};
    int WeeklyScore = 0;
    int HappinessRaiseScore = 0;
    int PaintApplyScore = 0;
    int WinStreakEnterScore = 0;
    int TileObjectAcquireScore = 0;
    int TileObjectLevelUpScore = 0;
    int CatAcquireScore = 0;
    int LevelProgressScore = 0;
    int CatBusDepartScore = 0;
    RankParticipationState Participation = RankParticipationState::NotEntered;
    RankRewardState RewardState = RankRewardState::None;
    int ClaimedRank = 0;
    int FixedScoreSnapshot = NoSnapshot;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// The last few weeks of the town ranking.
class TownRankSaveDomain final : public SaveDomainBase {
public:
    // Applied on initialisation only, so seasons created afterwards can take the list past it
    // until the next one.
    static constexpr int TownRankSeasonRetentionCount = 8;

    TownRankSaveDomain() : SaveDomainBase(SaveDomain::TownRank) {}

    RecordList<TownRankSeasonSaveRecord>& TownRankSeasons() { return _townRankSeasons; }
    const RecordList<TownRankSeasonSaveRecord>& TownRankSeasons() const { return _townRankSeasons; }
    void SetTownRankSeasons(RecordList<TownRankSeasonSaveRecord> value) { Replace(_townRankSeasons, std::move(value)); }

    std::shared_ptr<TownRankSeasonSaveRecord> FindTownRankSeason(std::string_view seasonId) const;
    // Throws ArgumentError on an empty id, where FindTownRankSeason returns null.
    std::shared_ptr<TownRankSeasonSaveRecord> GetOrCreateTownRankSeason(std::string_view seasonId);

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    void PruneTownRankSeasons();

    RecordList<TownRankSeasonSaveRecord> _townRankSeasons;
};

}  // namespace qm
