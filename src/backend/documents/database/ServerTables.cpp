#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/progress/TownBounds.h"
#include "logic/social/FriendSearchQueryLogic.h"
#include "platform/localcloud/server/AccessRules.h"

namespace qm {
namespace {

/// The local cloud judges what is published by the tables and rules that this game has loaded, as the hosted rules are
/// deployed with those that the game ships.
std::optional<AccessRules::RankWeek> Week(std::string_view seasonId) {
    if (!GameDataContainer::IsInitialized()) return std::nullopt;
    const TownRankPeriodData* week = GameDataContainer::GetTownRankPeriod(seasonId);
    if (!week) return std::nullopt;
    return AccessRules::RankWeek{.Start = week->StartUtc, .ScoreClose = week->ScoreCloseUtc};
}

std::string DisplayTag(std::string_view uid) {
    return AuthAccountLogic::BuildDisplayTag(uid);
}

[[maybe_unused]] const bool Deployed =
    (AccessRules::Deploy({.Week = Week,
                          .MostCats = TownBounds::MostCats,
                          .MostPlacements = TownBounds::MostPlacements,
                          .HasRegion = TownBounds::HasRegion,
                          .NicknameKey = FriendSearchQueryLogic::NormalizeNicknameKey,
                          .DisplayTag = DisplayTag}),
     true);

}  // namespace
}  // namespace qm
