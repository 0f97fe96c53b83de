/*
 * Loads the game's tables into one process-wide `Tables` object and answers lookups from it.
 * GameTables.inc is expanded once to declare the members, once to load them and once to define
 * their accessors, so one list drives all three. After loading, `Initialize` derives counts,
 * reverse maps, sorted promotion lists and period schedules, most of which point into the loaded
 * rows. `Reset` drops tables and derived data together and raises the generation.
 */
#include "data/gamedata/GameDataContainer.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/gamedata/AllRows.h"
#include "data/gamedata/PeriodIndex.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "engine/Resources.h"

namespace qm {
namespace {

struct Tables {
// The type comes last as variadic arguments because the commas inside a template type would
// otherwise split it into several macro arguments.
#define QM_TABLE(Name, Loader, ...) __VA_ARGS__ Name;
#define QM_SINGLE_ROW(Name, Loader, Row) std::optional<Row> Name;
#include "data/gamedata/GameTables.inc"

    // The members from here on are derived from the tables above and must be rebuilt whenever
    // those change, since they hold pointers to rows or values taken from them.
    GroupedTable<TileObjectThemeMemberCount> ThemeMemberCounts;
    KeyedTable<int> ThemeIndexByTileObject;
    /// Every change of the save asks for these, so they are sorted once.
    std::map<PromotionGroupType, std::vector<const ShopProductData*>> PromotionSlotsByGroup;
    PeriodIndex<SeasonPeriodData> SeasonSchedule;
    PeriodIndex<TownRankPeriodData> TownRankSchedule;
    PeriodIndex<LiveOpsEventPeriodData> LiveOpsSchedule;
    OrderedMap<std::string, const TownRankPeriodData*> TownRankPeriodsBySeasonId;

    // Set only after the last index is built, so a load that throws leaves it false and
    // `Initialize` can be called again.
    bool IsComplete = false;
};

ProcessState<Tables> Loaded;
// Kept outside `Tables` so that clearing the tables does not set the count back.
ProcessState<int> CurrentGeneration;

// A missing key and an empty list look the same to the caller: an empty span. The span views the
// table's own storage.
template <class Row>
std::span<const Row> GroupOf(const GroupedTable<Row>& table, int key) {
    const auto* rows = table.Find(key);
    return rows ? std::span<const Row>(*rows) : std::span<const Row>();
}

// Scans the group for the first row whose `field` equals `value`, so of duplicates the earlier one
// counts. The result points into the table.
template <class Row>
const Row* FindInGroup(const GroupedTable<Row>& table, int key, int Row::* field, int value) {
    const auto rows = GroupOf(table, key);
    const auto found = std::ranges::find(rows, value, field);
    return found == rows.end() ? nullptr : &*found;
}

// Turns the member rows of each theme into distinct objects with a count: rows for objects A, B, A
// become {A, 2}, {B, 1}. Needs the object table loaded, as each entry keeps a pointer to its
// object.
void CountThemeMembers(Tables& tables) {
    for (const auto& [theme, members] : tables.ThemeMembersByTheme) {
        // Creates the entry before any row is checked, so a theme whose rows are all dropped still
        // has an empty list.
        auto& counts = tables.ThemeMemberCounts[theme];
        for (const TileObjectThemeMemberData& member : members) {
            const TileObjectData* object = tables.TileObjectsByIndex.Find(member.TileObjectId);
            // Dropping the row here lets `IndexThemesByTileObject` read `TileObject->Index`
            // without a null check.
            if (!object) {
                Log::Error("[GameData] 테마 {}의 구성 행이 존재하지 않는 시설 {}을 가리킵니다 — 이 행을 버립니다.",
                           theme, member.TileObjectId);
                continue;
            }
            const auto counted = std::ranges::find(counts, object, &TileObjectThemeMemberCount::TileObject);
            if (counted == counts.end()) {
                counts.push_back({object, 1});
            } else {
                ++counted->Count;
            }
        }
    }
}

// Works from the counts rather than the raw rows, so an object listed twice within one theme is no
// conflict. An object in themes 1 and 2 stays with whichever comes first, and the other is logged.
void IndexThemesByTileObject(Tables& tables) {
    for (const auto& [theme, counts] : tables.ThemeMemberCounts) {
        for (const TileObjectThemeMemberCount& count : counts) {
            const int object = count.TileObject->Index;
            if (tables.ThemeIndexByTileObject.TryAdd(object, theme)) continue;
            Log::Error(
                "[GameData] 시설 {0}이 테마 {1}와 {2} 양쪽 구성에 있습니다 — "
                "{1}로 봅니다. data_tile_object_theme_member.csv에서 한쪽을 빼세요.",
                object, tables.ThemeIndexByTileObject.At(object), theme);
        }
    }
}

// Products outside any promotion are skipped, and a group without products gets no entry. The
// stable sort keeps products with equal `SortOrder` in table order.
void IndexPromotionSlots(Tables& tables) {
    for (const auto& [index, product] : tables.ShopProductsByIndex) {
        if (product.PromotionGroup() != PromotionGroupType::None)
            tables.PromotionSlotsByGroup[product.PromotionGroup()].push_back(&product);
    }
    for (auto& [group, slots] : tables.PromotionSlotsByGroup)
        std::ranges::stable_sort(slots, {}, &ShopProductData::SortOrder);
}

// A period includes its start and excludes its end, so back-to-back periods never both match at
// the boundary.
void IndexSchedules(Tables& tables) {
    tables.SeasonSchedule = {tables.SeasonPeriodsByIndex, &SeasonPeriodData::StartDateUtc,
                             &SeasonPeriodData::EndDateUtc};
    tables.TownRankSchedule = {tables.TownRankPeriodsByIndex, &TownRankPeriodData::StartUtc,
                               &TownRankPeriodData::EndUtc};
    // Ends with the shop rather than the event, so a period is still found while only its shop is
    // open.
    tables.LiveOpsSchedule = {tables.LiveOpsEventPeriodsByIndex, &LiveOpsEventPeriodData::StartDateUtc,
                              &LiveOpsEventPeriodData::ShopEndDateUtc};
    // If several rows share a season id, the first one is kept.
    for (const auto& [index, week] : tables.TownRankPeriodsByIndex) {
        tables.TownRankPeriodsBySeasonId.TryAdd(week.SeasonId, &week);
    }
}

}  // namespace

void GameDataContainer::Initialize() {
    Initialize([](std::string_view path) { return Resources::Read(path, ".csv"); });
}

void GameDataContainer::Initialize(const TableSource& source) {
    if (IsInitialized()) {
        Log::Warning("[GameData] Already initialized!");
        return;
    }
    Log::Info("[GameData] Initializing game data...");
    // Clears whatever an earlier failed load left behind, and moves the generation on before new
    // rows arrive.
    Reset();

#define QM_TABLE(Name, Loader, ...) Loaded->Name = GameDataLoader::Loader(source);
#define QM_SINGLE_ROW(Name, Loader, Row) Loaded->Name = GameDataLoader::Loader(source);
#include "data/gamedata/GameTables.inc"

    // The order matters here: the theme index is built from the counts.
    CountThemeMembers(*Loaded);
    IndexThemesByTileObject(*Loaded);
    IndexSchedules(*Loaded);
    IndexPromotionSlots(*Loaded);
    Loaded->IsComplete = true;
    Log::Info("[GameData] Initialization complete!");
}

void GameDataContainer::Reset() {
    *Loaded = {};
    ++*CurrentGeneration;
}

bool GameDataContainer::IsInitialized() {
    return Loaded->IsComplete;
}

int GameDataContainer::Generation() {
    return *CurrentGeneration;
}

#define QM_TABLE(Name, Loader, ...)                \
    const __VA_ARGS__& GameDataContainer::Name() { \
        return Loaded->Name;                       \
    }
// A single-row table is optional, so its accessor gives null until the row has been loaded.
#define QM_SINGLE_ROW(Name, Loader, Row)                \
    const Row* GameDataContainer::Name() {              \
        return Loaded->Name ? &*Loaded->Name : nullptr; \
    }
#include "data/gamedata/GameTables.inc"

const TileObjectLevelData* GameDataContainer::GetTileObjectLevel(int tileObjectId, int level) {
    return FindInGroup(TileObjectLevelsByTileObject(), tileObjectId, &TileObjectLevelData::Level, level);
}

// Takes the level of the last row instead of searching for the highest, so it depends on each
// object's rows standing in rising level order.
int GameDataContainer::GetTileObjectMaxLevel(int tileObjectId) {
    const auto levels = GroupOf(TileObjectLevelsByTileObject(), tileObjectId);
    return levels.empty() ? 0 : levels.back().Level;
}

TileObjectLayer GameDataContainer::GetTileObjectLayer(int tileObjectId) {
    if (const TileObjectData* object = TileObjectsByIndex().Find(tileObjectId)) return object->Layer;
    Log::Error("[GameDataContainer] GetTileObjectLayer: 알 수 없는 TileObjectId {} — Object 레이어로 취급합니다.",
               tileObjectId);
    return TileObjectLayer::Object;
}

const TileObjectStatData* GameDataContainer::GetTileObjectStat(TileObjectStatType statType) {
    return TileObjectStatsByType().Find(statType);
}

const TileObjectLayerData* GameDataContainer::GetTileObjectLayerMeta(TileObjectLayer layerType) {
    return TileObjectLayersByType().Find(layerType);
}

const TileObjectColorSlotData* GameDataContainer::GetTileObjectColorSlot(int tileObjectId) {
    return TileObjectColorSlotsByTileObject().Find(tileObjectId);
}

const TileObjectPaletteData* GameDataContainer::GetTileObjectPalette(int tileObjectId, int paletteIndex) {
    return FindInGroup(TileObjectPalettesByTileObject(), tileObjectId, &TileObjectPaletteData::PaletteIndex,
                       paletteIndex);
}

std::span<const TileObjectPaletteData> GameDataContainer::GetTileObjectPalettes(int tileObjectId) {
    return GroupOf(TileObjectPalettesByTileObject(), tileObjectId);
}

// Walks the regions in table order and returns the first that lists the object. Ids of zero or
// below are answered at once with nothing.
std::optional<int> GameDataContainer::TryGetPresetTileRegionId(int tileObjectId) {
    if (tileObjectId <= 0) return std::nullopt;
    for (const auto& [region, presets] : RegionPresetTilesByRegionId()) {
        if (std::ranges::count(presets, tileObjectId, &RegionPresetTileData::TileObjectId) > 0) return region;
    }
    return std::nullopt;
}

const TileObjectThemeData* GameDataContainer::GetTileObjectTheme(int themeIndex) {
    return TileObjectThemesByIndex().Find(themeIndex);
}

std::span<const TileObjectThemeMemberData> GameDataContainer::GetThemeMembers(int themeIndex) {
    return GroupOf(ThemeMembersByTheme(), themeIndex);
}

std::span<const TileObjectThemeMemberCount> GameDataContainer::GetThemeMemberCounts(int themeIndex) {
    return GroupOf(Loaded->ThemeMemberCounts, themeIndex);
}

std::optional<int> GameDataContainer::TryGetThemeIndexByTileObject(int tileObjectId) {
    const int* theme = Loaded->ThemeIndexByTileObject.Find(tileObjectId);
    return theme ? std::optional(*theme) : std::nullopt;
}

// Uses `find` because indexing the map would insert an empty entry for an unknown group.
std::span<const ShopProductData* const> GameDataContainer::GetPromotionSlots(PromotionGroupType group) {
    const auto found = Loaded->PromotionSlotsByGroup.find(group);
    if (found == Loaded->PromotionSlotsByGroup.end()) return {};
    return found->second;
}

// Scans every product. The reward type is checked along with the index, since a reward of another
// type may carry the same number.
bool GameDataContainer::IsCoinPurchasableTileObject(int tileObjectId) {
    return std::ranges::any_of(ShopProductsByIndex(), [&](const auto& entry) {
        const ShopProductData& product = entry.second;
        return product.RewardType == GameItemType::TileObject && product.RewardIndex == tileObjectId &&
               product.PriceType == GameItemType::Coin;
    });
}

// Null between seasons. Where periods overlap, `FindFirst` picks by table position, not by start
// date.
const SeasonPeriodData* GameDataContainer::GetActiveSeasonPeriod(DateTime utcNow) {
    return Loaded->SeasonSchedule.FindFirst(utcNow);
}

const TownRankPeriodData* GameDataContainer::GetActiveTownRankPeriod(DateTime utcNow) {
    return Loaded->TownRankSchedule.FindFirst(utcNow);
}

const TownRankPeriodData* GameDataContainer::GetTownRankPeriod(std::string_view seasonId) {
    return Loaded->TownRankPeriodsBySeasonId.GetOr(seasonId, nullptr);
}

std::vector<const LiveOpsEventPeriodData*> GameDataContainer::GetOpenLiveOpsPeriods(DateTime utcNow) {
    return Loaded->LiveOpsSchedule.FindAll(utcNow);
}

// Clears the caller's list before filling it, so earlier results do not pile up.
void GameDataContainer::GetOpenLiveOpsPeriods(DateTime utcNow, std::vector<const LiveOpsEventPeriodData*>& periods) {
    Loaded->LiveOpsSchedule.FindAll(utcNow, periods);
}

}  // namespace qm
