#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/savedata/town/TownRankSaveDomain.h"
#include "data/types/CatTypes.h"

// What other players see of a player.
namespace qm {

class JsonFields;

struct CatAppearanceDto {
    /// 0 is no cat.
    int CatId = 0;
    std::vector<int> EquippedSkinIds;
    CatBodyShape BodyShape = CatBodyShape::Normal;
    CatTailLength TailLength = CatTailLength::Normal;

    void Describe(JsonFields& fields);
    bool operator==(const CatAppearanceDto&) const = default;
};

struct VisitTileDto {
    int TileObjectId = 0;
    int CellX = 0;
    int CellY = 0;
    bool IsFlipped = false;
    int Level = 0;
    int PaletteId = 0;
    int ColorRandomSeed = 0;
    std::int64_t ColorRandomChannels = 0;

    bool operator==(const VisitTileDto&) const = default;
};

/// A town as its visitors see it.
struct VisitDataDto {
    std::vector<VisitTileDto> Tiles;
    std::vector<int> UnlockedRegions;
    std::vector<CatAppearanceDto> Cats;
    std::string Nickname;
    std::string NicknameTag;

    bool operator==(const VisitDataDto&) const = default;
};

/// A player's entry in one week of the town ranking.
struct PublicSeasonEntryDto {
    std::string SeasonId;
    int WeeklyScore = 0;
    RankParticipationState Participation = RankParticipationState::NotEntered;
    int Score = 0;
    std::string Nickname;
    std::string NicknameTag;
    CatAppearanceDto RepCat;
    int FrameId = 0;
    int NicknameThemeId = 0;
    int Level = 0;
    /// The week's scores had closed when the entry was made, so it may no longer join the week or rise in it: the
    /// server takes it only over an entry of at least its score. Not a field of the entry.
    bool IsScoreClosed = false;
};

struct PublicProfileDto {
    std::string Nickname;
    /// Tells equal nicknames apart.
    std::string NicknameTag;
    /// The nickname as the search compares it.
    std::string NicknameKey;
    CatAppearanceDto RepCat;
    int FixedScore = 0;
    /// The fixed score plus this week's.
    int TownScore = 0;
    int Level = 0;
    int FrameId = 0;
    int NicknameThemeId = 0;
    std::vector<PublicSeasonEntryDto> Seasons;
    std::optional<VisitDataDto> Visit;
};

/// One row of the weekly ranking. The ranking cache stores these under the fields' names.
struct LeaderboardEntryDto {
    std::string Uid;
    std::string Nickname;
    std::string NicknameTag;
    CatAppearanceDto RepCat;
    int Score = 0;
    int FrameId = 0;
    int NicknameThemeId = 0;

    void Describe(JsonFields& fields);
    bool operator==(const LeaderboardEntryDto&) const = default;
};

}  // namespace qm
