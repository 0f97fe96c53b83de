#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/gamedata/GameDataFwd.h"

namespace qm {

class DateTime;

/// The game's read-only tables (listed in GameTables.inc) and the lookups over them. Include the header of each row
/// that you read, from rows/ or events/. Before loading every table is empty and every lookup finds nothing; what
/// a lookup points to lives until `Reset`.
class GameDataContainer {
public:
    GameDataContainer() = delete;

    /// Loads the shipped tables. A table that cannot be read at all throws, and the later ones stay empty.
    static void Initialize();
    static void Initialize(const TableSource& source);
    static void Reset();
    static bool IsInitialized();
    /// Changes whenever tables are loaded or dropped, for those who keep something derived from them.
    static int Generation();

#define QM_TABLE(Name, Loader, ...) static const __VA_ARGS__& Name();
#define QM_SINGLE_ROW(Name, Loader, Row) static const Row* Name();
#include "data/gamedata/GameTables.inc"

    static const TileObjectLevelData* GetTileObjectLevel(int tileObjectId, int level);
    /// 0 for an object without levels.
    static int GetTileObjectMaxLevel(int tileObjectId);
    /// An unknown object is logged and counts as `Object`.
    static TileObjectLayer GetTileObjectLayer(int tileObjectId);
    static const TileObjectStatData* GetTileObjectStat(TileObjectStatType statType);
    static const TileObjectLayerData* GetTileObjectLayerMeta(TileObjectLayer layerType);

    static const TileObjectColorSlotData* GetTileObjectColorSlot(int tileObjectId);
    static const TileObjectPaletteData* GetTileObjectPalette(int tileObjectId, int paletteIndex);
    static std::span<const TileObjectPaletteData> GetTileObjectPalettes(int tileObjectId);

    /// The region that an object comes with.
    static std::optional<int> TryGetPresetTileRegionId(int tileObjectId);
    static const TileObjectThemeData* GetTileObjectTheme(int themeIndex);
    static std::span<const TileObjectThemeMemberData> GetThemeMembers(int themeIndex);
    /// Each kind of object in a theme, in order of first appearance.
    static std::span<const TileObjectThemeMemberCount> GetThemeMemberCounts(int themeIndex);
    static std::optional<int> TryGetThemeIndexByTileObject(int tileObjectId);

    /// The products of a promotion, in the order in which they are offered.
    static std::span<const ShopProductData* const> GetPromotionSlots(PromotionGroupType group);
    static bool IsCoinPurchasableTileObject(int tileObjectId);

    // The schedules run for years, so ask these and do not walk their tables. Where periods overlap, the first in
    // the table counts.
    static const SeasonPeriodData* GetActiveSeasonPeriod(DateTime utcNow);
    static const TownRankPeriodData* GetActiveTownRankPeriod(DateTime utcNow);
    static const TownRankPeriodData* GetTownRankPeriod(std::string_view seasonId);
    /// The periods that are running or whose shop is still open, in the order of the table.
    static std::vector<const LiveOpsEventPeriodData*> GetOpenLiveOpsPeriods(DateTime utcNow);
    /// The same into the caller's list, without allocating once it has room.
    static void GetOpenLiveOpsPeriods(DateTime utcNow, std::vector<const LiveOpsEventPeriodData*>& periods);
};

}  // namespace qm
