#pragma once

#include <optional>

#include "core/Enum.h"
#include "data/types/GameItem.h"

namespace qm {

/// The fixed number of each event: its key in the catalogue and the save, and the item index of its tokens.
namespace LiveOpsEventIds {
inline constexpr int DungDig = 1;
inline constexpr int BearFish = 2;
inline constexpr int FishMerge = 3;
inline constexpr int CardShow = 4;
inline constexpr int SummerPinball = 5;
inline constexpr int OtterClapParty = 6;
inline constexpr int SpookyCatTown = 7;
}  // namespace LiveOpsEventIds

QM_ENUM(BearFishMissionType, LevelClear, CatRescue, CoinEarn, CatPlayAction);
QM_ENUM(OtterClapPartyMissionType, LevelClear, CatRescue, TileObjectUpgrade, CatPlayAction);

QM_ENUM(CardShowCardState, Unrevealed, TargetRevealed, MissRevealed);

QM_ENUM(SummerPinballRewardType, SeasonToken, BeachBall, Coin, Gem, TileObject, CatSkin, Cat, ProfileFrame,
        ProfileNicknameTheme);
QM_ENUM(SummerPinballMissionType, Login, FeedCat, UpgradeFacility, PlayGame);

QM_ENUM(SpookyCatTownRewardType, SeasonToken, Basket, Coin, Gem, TileObject, CatSkin, Cat, ProfileFrame,
        ProfileNicknameTheme, Feed, AdSkipTicket);
QM_ENUM(SpookyCatTownMissionType, Login, FeedCat, UpgradeFacility, PlayGame);

/// What the cat of the spooky town meets next.
QM_ENUM(EncounterType, House, AdSkipTree, SurpriseExchange);

namespace HouseTierIds {
inline constexpr int None = 0;
inline constexpr int Min = 1;
inline constexpr int Max = 4;
inline constexpr int Count = Max - Min + 1;

constexpr bool IsValid(int tier) {
    return tier >= Min && tier <= Max;
}
}  // namespace HouseTierIds

/// The item that a seasonal reward is granted as; none for the event's own token (beach ball, basket).
std::optional<GameItemType> TryToGameItemType(SummerPinballRewardType kind);
std::optional<GameItemType> TryToGameItemType(SpookyCatTownRewardType kind);

int ClampRewardAmount(SummerPinballRewardType kind, int amount);
int ClampRewardAmount(SpookyCatTownRewardType kind, int amount);

}  // namespace qm
