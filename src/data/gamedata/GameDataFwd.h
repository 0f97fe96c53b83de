#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/OrderedMap.h"

// The names of the tables' rows, so that a file pays only for the rows that it reads.

namespace qm {

/// Rows by their number, in the order of the file.
template <class Row>
using KeyedTable = OrderedMap<int, Row>;

/// Lists of rows by the number that they share.
template <class Row>
using GroupedTable = OrderedMap<int, std::vector<Row>>;

/// Gives the text of a table by its resource path, if there is one.
using TableSource = std::function<std::optional<std::string>(std::string_view resourcePath)>;

class LevelOverrideCache;

enum class BearFishMissionType : int;
enum class CatSkinSlotType : int;
enum class EncounterType : int;
enum class FeatureType : int;
enum class GameItemType : int;
enum class OtterClapPartyMissionType : int;
enum class PromotionGroupType : int;
enum class SpookyCatTownMissionType : int;
enum class SpookyCatTownRewardType : int;
enum class SummerPinballMissionType : int;
enum class SummerPinballRewardType : int;
enum class TileObjectLayer : int;
enum class TileObjectStatType : int;

struct BuffData;
struct CardShowStageData;
struct CardShowStageRewardData;
struct CatBusConfigData;
struct CatData;
struct CatPlayActionData;
struct CatPoopConfigData;
struct CatSkinData;
struct CatSkinSlotTypeData;
struct DungDigPoopData;
struct DungDigStageData;
struct FeatureUnlockData;
struct FeedConfigData;
struct FeedData;
struct FishMergeLevelData;
struct GameItemData;
struct HappinessStateData;
struct InviteMissionData;
struct LevelDifficultyData;
struct LevelMaskData;
struct LevelOverrideData;
struct LevelTypeData;
struct LiveOpsEventData;
struct LiveOpsEventPeriodData;
struct MissionBoardStageData;
struct PeddlerConfigData;
struct PeddlerIapPoolData;
struct PeddlerPoolData;
struct PiggybankStageData;
struct ProfileCosmeticData;
struct QuickMenuData;
struct RegionData;
struct RegionPresetTileData;
struct SeasonData;
struct SeasonPeriodData;
struct SeasonRewardData;
struct ShopProductData;
struct SpookyCatTownConfigData;
struct SpookyCatTownEncounterData;
struct SpookyCatTownExchangeOfferData;
struct SpookyCatTownHouseData;
struct SummerPinballOutletData;
struct TileObjectColorSlotData;
struct TileObjectData;
struct TileObjectLayerData;
struct TileObjectLevelData;
struct TileObjectPaletteData;
struct TileObjectStatData;
struct TileObjectThemeData;
struct TileObjectThemeMemberCount;
struct TileObjectThemeMemberData;
struct TownRankPeriodData;
struct TownRankRewardTierData;
struct TownScoreConfigData;
struct TutorialData;

template <class Type>
struct MissionBoardBonusData;
template <class Type>
struct MissionBoardMissionData;
template <class Mission, class Reward>
struct SeasonalDailyMissionData;
template <class Reward>
struct SeasonalMilestoneData;
template <class Reward>
struct SeasonalShopItemData;

}  // namespace qm
