/*
 * Turns a private save into the records that other players may see: profile, season entries, visit
 * data and leaderboard rows. ProjectProfile assembles the first three from the save, while
 * ProjectLeaderboardEntry works later from a finished profile and needs no save. The functions
 * keep no state, so the same input gives the same records.
 */
#include "backend/save/PublicProfileProjector.h"

#include <algorithm>

#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/social/FriendSearchQueryLogic.h"

namespace qm::PublicProfileProjector {

CatAppearanceDto ProjectCatAppearance(const CatSaveRecord& cat) {
    CatAppearanceDto appearance{cat.CatId, {}, cat.BodyShape, cat.TailLength};
    for (const CatEquippedSkinSaveRecord& skin : cat.EquippedSkins) {
        // Ids of 0 or below are dropped, so positions in the list do not have to match those in
        // the save.
        if (skin.CatSkinId > 0) appearance.EquippedSkinIds.push_back(skin.CatSkinId);
    }
    return appearance;
}

CatAppearanceDto ProjectRepresentativeCat(const PlayerSaveData& save) {
    const auto cat = TownScoreLogic::ResolveRepresentativeCat(save);
    // A save without a representative cat gives a default appearance, so callers need no null
    // check.
    return cat ? ProjectCatAppearance(*cat) : CatAppearanceDto();
}

int ComputeTownScore(const PlayerSaveData& save, int fixedScore, std::string_view activeSeasonId) {
    // With no active season, or one the save does not hold, the weekly part counts as 0.
    const auto season = activeSeasonId.empty() ? nullptr : save.TownRank().FindTownRankSeason(activeSeasonId);
    return TownScoreLogic::ComputeSeasonScore(fixedScore, season ? season->WeeklyScore : 0);
}

std::vector<PublicSeasonEntryDto> ProjectSeasons(const PlayerSaveData& save, int fixedScore,
                                                 std::string_view scoreOpenSeasonId) {
    const ProfileSaveDomain& profile = save.Profile();
    // Resolved once, so all entries show the cat, name and frame as they are now, past seasons
    // included.
    const CatAppearanceDto cat = ProjectRepresentativeCat(save);
    std::vector<PublicSeasonEntryDto> entries;
    for (const auto& season : save.TownRank().TownRankSeasons()) {
        // Seasons the player has not entered stay out, which also keeps them off leaderboards
        // built from these entries.
        if (season->SeasonId.empty() || season->Participation == RankParticipationState::NotEntered) continue;
        // With "S2" open, "S1" is closed and "S2" is not. An empty open id closes every season,
        // since entries with an empty id were skipped above.
        const bool isClosed = season->SeasonId != scoreOpenSeasonId;
        // The fixed part is resolved for each season, so a closed one may rest on another value
        // than the fixedScore passed in.
        const int fixed = TownRankSnapshotLogic::ResolveFixedScoreForSeason(season.get(), fixedScore, isClosed);
        entries.push_back({.SeasonId = season->SeasonId,
                           .WeeklyScore = season->WeeklyScore,
                           .Participation = season->Participation,
                           .Score = TownScoreLogic::ComputeSeasonScore(fixed, season->WeeklyScore),
                           .Nickname = profile.Nickname(),
                           .NicknameTag = profile.NicknameTag(),
                           .RepCat = cat,
                           .FrameId = profile.FrameId(),
                           .NicknameThemeId = profile.NicknameThemeId(),
                           .Level = save.Level(),
                           .IsScoreClosed = isClosed});
    }
    return entries;
}

VisitDataDto ProjectVisitData(const PlayerSaveData& save) {
    VisitDataDto visit;
    visit.Nickname = save.Nickname();
    visit.NicknameTag = save.Profile().NicknameTag();
    visit.UnlockedRegions = save.Town().UnlockedRegionIndices();
    for (const auto& tile : save.PlacedTiles()) {
        // Tiles without a positive object id are left out of the visit.
        if (tile->TileObjectId <= 0) continue;
        // These values go in by position, so their order must match the record's fields; swapping
        // two of the same type would still compile.
        visit.Tiles.push_back({tile->TileObjectId, tile->CellX, tile->CellY, tile->IsFlipped, tile->Level,
                               tile->PaletteId, tile->ColorRandomSeed, tile->ColorRandomChannels});
    }
    for (const auto& cat : save.Cats()) {
        if (cat->CatId > 0) visit.Cats.push_back(ProjectCatAppearance(*cat));
    }
    return visit;
}

// The two season ids do different work: scoreOpenSeasonId decides which entry is still open,
// activeSeasonId picks the weekly score that goes into TownScore. Either may be empty.
PublicProfileDto ProjectProfile(const PlayerSaveData& save, int fixedScore, std::string_view scoreOpenSeasonId,
                                std::string_view activeSeasonId) {
    const ProfileSaveDomain& profile = save.Profile();
    // Designated initializers must follow the order in which the record declares its fields, so a
    // new field goes in at its declared place.
    return {.Nickname = profile.Nickname(),
            .NicknameTag = profile.NicknameTag(),
            .NicknameKey = FriendSearchQueryLogic::NormalizeNicknameKey(profile.Nickname()),
            .RepCat = ProjectRepresentativeCat(save),
            .FixedScore = fixedScore,
            .TownScore = ComputeTownScore(save, fixedScore, activeSeasonId),
            .Level = save.Level(),
            .FrameId = profile.FrameId(),
            .NicknameThemeId = profile.NicknameThemeId(),
            .Seasons = ProjectSeasons(save, fixedScore, scoreOpenSeasonId),
            .Visit = ProjectVisitData(save)};
}

// The result points into the given vector: it is valid until that vector changes or goes away, so
// do not pass a temporary. Null means no entry.
const PublicSeasonEntryDto* FindSeasonEntry(const std::vector<PublicSeasonEntryDto>& entries,
                                            std::string_view seasonId) {
    const auto found = std::ranges::find(entries, seasonId, &PublicSeasonEntryDto::SeasonId);
    return found == entries.end() ? nullptr : &*found;
}

LeaderboardEntryDto ProjectLeaderboardEntry(std::string uid, const PublicProfileDto& profile,
                                            std::string_view seasonId) {
    const PublicSeasonEntryDto* entry = FindSeasonEntry(profile.Seasons, seasonId);
    // Name, cat and frame come from the profile, not from the season entry's own copies. Only the
    // score is the season's: an entry of 120 beside a FixedScore of 90 gives 120, and without an
    // entry the row shows 90.
    return {.Uid = std::move(uid),
            .Nickname = profile.Nickname,
            .NicknameTag = profile.NicknameTag,
            .RepCat = profile.RepCat,
            .Score = entry ? entry->Score : profile.FixedScore,
            .FrameId = profile.FrameId,
            .NicknameThemeId = profile.NicknameThemeId};
}

}  // namespace qm::PublicProfileProjector
