#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/PublicRecords.h"

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;

/// Picks out of a save what other players may see. The week whose score is still open takes `fixedScore` as it is now;
/// the others keep what it was when they closed.
namespace PublicProfileProjector {

CatAppearanceDto ProjectCatAppearance(const CatSaveRecord& cat);
/// No cat for a player who has none.
CatAppearanceDto ProjectRepresentativeCat(const PlayerSaveData& save);

int ComputeTownScore(const PlayerSaveData& save, int fixedScore, std::string_view activeSeasonId);
/// The weeks that the player entered.
std::vector<PublicSeasonEntryDto> ProjectSeasons(const PlayerSaveData& save, int fixedScore,
                                                 std::string_view scoreOpenSeasonId);
VisitDataDto ProjectVisitData(const PlayerSaveData& save);
PublicProfileDto ProjectProfile(const PlayerSaveData& save, int fixedScore, std::string_view scoreOpenSeasonId,
                                std::string_view activeSeasonId);

/// Null when there is no entry of that week.
const PublicSeasonEntryDto* FindSeasonEntry(const std::vector<PublicSeasonEntryDto>& entries,
                                            std::string_view seasonId);
LeaderboardEntryDto ProjectLeaderboardEntry(std::string uid, const PublicProfileDto& profile,
                                            std::string_view seasonId);

}  // namespace PublicProfileProjector
}  // namespace qm
