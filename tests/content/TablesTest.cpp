/*
 * Checks the shipped tables against each other and against the row numbers that game code relies
 * on. The tests read the lookups of GameDataContainer, filled by the fixture, and follow an index
 * from one table to the row it should name in another. Some go beyond lookups: one plays the coin
 * economy forward region by region, one generates the boards of a dig event, and one walks the
 * calendar day by day. An ASSERT stands where later lines would use the checked value or where one
 * failure would repeat many times; an EXPECT lets a loop go on and report further bad rows.
 */
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include <gmock/gmock.h>

#include "content/TableReferences.h"
#include "data/gamedata/AllRows.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/loading/Cells.h"
#include "data/types/PaintColorRef.h"
#include "events/dungdig/DungDigStageLayout.h"

namespace qm {
namespace {

using Data = GameDataContainer;
using Tables = ContentTest;
using testing::Contains;
using testing::IsSupersetOf;

/// Whether the row that an item's index names exists. Kinds without an index always do.
bool Exists(const GameItem& item) {
    // A theme has no row lookup here: it exists if it has at least one member, since an empty
    // theme would hand out nothing. Both token kinds carry the index of the event they belong to.
    // The default branch ignores the index and only asks whether the type is a declared one, so a
    // new kind with an index needs its own case here or a wrong index will pass.
    switch (item.Type) {
        case GameItemType::TileObject: return Data::TileObjectsByIndex().Contains(item.Index);
        case GameItemType::Cat: return Data::CatsByIndex().Contains(item.Index);
        case GameItemType::CatSkin: return Data::CatSkinsByIndex().Contains(item.Index);
        case GameItemType::CatPlayAction: return Data::CatPlayActionsByIndex().Contains(item.Index);
        case GameItemType::Buff: return Data::BuffsByIndex().Contains(item.Index);
        case GameItemType::Feed: return Data::FeedsByIndex().Contains(item.Index);
        case GameItemType::ProfileFrame: return Data::ProfileFramesByIndex().Contains(item.Index);
        case GameItemType::ProfileNicknameTheme: return Data::ProfileNicknameThemesByIndex().Contains(item.Index);
        case GameItemType::TileObjectTheme: return !Data::GetThemeMembers(item.Index).empty();
        case GameItemType::LiveOpsToken:
        case GameItemType::LiveOpsSeasonToken: return Data::LiveOpsEventsByIndex().Contains(item.Index);
        default: return IsDefined(item.Type);
    }
}

// Both ends are included: Range(0, 4) gives 0, 1, 2, 3, 4. If first is greater than last the
// result is empty.
std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int number = first; number <= last; ++number) numbers.push_back(number);
    return numbers;
}

/// Fails if two objects of a layer share a cell.
class Ground {
public:
    // Claims the cells of the object's footprint, counted from the origin towards larger x and y.
    // The cells stay claimed for the life of this Ground, so one instance must stand for one
    // layout.
    void Place(int objectId, Vec2Int origin, bool isFlipped = false) {
        const TileObjectData* object = Data::TileObjectsByIndex().Find(objectId);
        // A failed ASSERT leaves only this method, not the test that called it, so an unknown
        // object is reported and the objects after it are still placed.
        ASSERT_TRUE(object) << objectId;
        const Vec2Int size = TileObjectFootprintUtils::GetFootprintSize(object, isFlipped);
        // One counter walks the footprint row by row. For a size of 2 by 3, cell 3 lies at x + 3 %
        // 2 = x + 1 and y + 3 / 2 = y + 1. The origin may be negative, because the offsets are
        // worked out before they are added to it.
        for (int cell = 0; cell < size.x * size.y; ++cell) {
            // The layer is part of the key, so objects on different layers may cover the same
            // cell.
            const auto taken = _cells.emplace(object->Layer, origin.x + cell % size.x, origin.y + cell / size.x);
            EXPECT_TRUE(taken.second) << objectId << " overlaps another object";
        }
    }

private:
    std::set<std::tuple<TileObjectLayer, int, int>> _cells;
};

// The level rows are looked up first and the warnings counted after, so that whatever those
// lookups log is in the count.
TEST_F(Tables, LoadWithoutAWarningAndNoneIsEmpty) {
    const LevelOverrideCache& levels = Data::LevelOverridesByLevel();
    // The result is dropped on purpose: only the lookup's effect on the log matters here.
    for (int level = 1; level <= levels.MaxLevel(); ++level) levels.Find(level);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning), 0);

    // The tables are of different types, so the choice is made at compile time: one that offers
    // RawCount() is asked for that, any other for empty(). A table type with neither does not
    // compile here.
    const auto hasRows = [](const auto& table) {
        if constexpr (requires { table.RawCount(); }) {
            return table.RawCount() > 0;
        } else {
            return !table.empty();
        }
    };
// The include below expands to one expectation for each entry of the table list, so a table added
// to the list is checked with no change here. Both macros must be defined before the include. A
// single-row table is tested for the presence of its row instead of a count.
#define QM_TABLE(Name, Loader, ...) EXPECT_TRUE(hasRows(Data::Name())) << #Name;
#define QM_SINGLE_ROW(Name, Loader, Row) EXPECT_TRUE(Data::Name()) << #Name;
#include "data/gamedata/GameTables.inc"

    for (const AssetReference& reference : AssetReferences()) EXPECT_NE(reference.Name, "") << reference.Table;
}

// Two strengths of check are used. IsSupersetOf lets a table grow beyond the rows that are named
// here, while a comparison of Keys() with Range() fixes the whole key set, so adding or removing
// such a row means changing this test too.
TEST_F(Tables, HoldEveryRowThatTheCodeNames) {
    EXPECT_THAT(Data::CatsByIndex().Keys(), IsSupersetOf({1000, 1002, 1013, 1022, 1057}));
    EXPECT_THAT(Data::CatSkinsByIndex().Keys(), IsSupersetOf({1039, 1041, 2041, 3041}));
    const auto objects = Data::TileObjectsByIndex().Keys();
    EXPECT_THAT(objects, IsSupersetOf({1001, 1004, 1006, 1027, 1042, 1043, 1044, 9000}));
    EXPECT_THAT(objects, IsSupersetOf(Range(3000, 3019)));
    // Each of these must be placed by some region's presets, not merely have an object row.
    for (const int facility : {4000, 4001, 4002, 4003, 4004, 4005, 4008, 4009, 4010}) {
        EXPECT_TRUE(Data::TryGetPresetTileRegionId(facility)) << facility;
    }
    EXPECT_THAT(Data::ShopProductsByIndex().Keys(), IsSupersetOf({10000, 10001, 52000, 60000}));
    EXPECT_EQ(Data::ShopProductsByIndex().At(10001).RewardIndex, 1001);
    // The costume window's tutorial arrow leads to the face slot, so the first costume, the tutorial's gift, is worn
    // there.
    EXPECT_EQ(Data::CatSkinsByIndex().At(Data::ShopProductsByIndex().At(52000).RewardIndex).SlotType,
              CatSkinSlotType::Face);
    EXPECT_EQ(Data::ShopProductsByIndex().At(60000).PriceType, GameItemType::Coin);
    EXPECT_TRUE(Data::FeedsByIndex().Contains(2002) && Data::LevelTypesByIndex().Contains(2000));
    EXPECT_EQ(Data::CatPlayActionsByIndex().Keys(), Range(1000, 1002));
    EXPECT_EQ(Data::BuffsByIndex().Keys(), Range(1000, 1004));
    EXPECT_EQ(Data::TutorialsByIndex().Keys(), Range(1, 13));
    EXPECT_EQ(Data::LiveOpsEventsByIndex().Keys(), Range(1, 7));
    EXPECT_EQ(Data::InviteMissionsByIndex().Keys(), Range(0, 4));
    EXPECT_EQ(Data::HappinessStatesByIndex().Keys(), Range(0, 4));
    EXPECT_EQ(Data::GameItemsByType().size(), EnumValues<GameItemType>().size());
    // What needs a store has no row, and a feature without a row never opens.
    std::set<FeatureType> withoutRow;
    // Gathers the features that lack a row and compares the whole set. A new feature that was
    // given no row fails, and so does one of the three below once it gets a row.
    for (const FeatureType feature : EnumValues<FeatureType>()) {
        if (!Data::FeatureUnlocksByFeature().Contains(feature)) withoutRow.insert(feature);
    }
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(withoutRow, (std::set{FeatureType::Piggybank, FeatureType::RemoveAd, FeatureType::AdSkipTicketOffer}));
    EXPECT_EQ(Data::CatSkinSlotTypesByType().size(), EnumValues<CatSkinSlotType>().size());
}

// Works in two passes. The first collects, for each thing, the sources that really hand it out;
// the second compares them with the acquisition paths that the thing's own row lists. A difference
// in either direction fails: a listed source that gives nothing, or a giver that is not listed.
TEST_F(Tables, HandOutOnlyWhatExistsAndListWhereEachThingComesFrom) {
    std::map<std::pair<GameItemType, int>, std::set<std::string>> sources;
    for (const auto& [item, source] : ItemOffers()) {
        // Stops at the first bad offer, because the sources gathered from it would make the
        // comparison below misleading.
        ASSERT_TRUE(Exists(item) && IsGrantableAmount(item.Type, item.Amount)) << source << ": " << item.ToString();
        sources[{item.Type, item.Index}].insert(source);
        // Handing out a theme hands out its members, so a theme from "Shop" makes "Shop" a source
        // of each member as well. A theme from "Package" counts as a source of the theme alone,
        // and its members must not list it.
        if (item.Type != GameItemType::TileObjectTheme || source == "Package") continue;
        for (const auto& member : Data::GetThemeMembers(item.Index)) {
            sources[{GameItemType::TileObject, member.TileObjectId}].insert(source);
        }
    }

    const auto check = [&](GameItemType type, const auto& row, bool isObtainable) {
        std::set<std::string> listed;
        for (const AcquisitionPath& path : row.AcquisitionPaths) {
            // Writes a path the way ItemOffer::Source is spelled: type LiveOpsEvent with source
            // index 5 becomes "LiveOpsEvent:5", and an index of 0 leaves the bare type name. The
            // two spellings must stay the same, as they are compared as text.
            listed.insert(EnumName(path.Type) + (path.SourceIndex > 0 ? ":" + std::to_string(path.SourceIndex) : ""));
        }
        // Looking up a thing that nobody hands out creates an empty set, which then equals an
        // empty list of paths. So unobtainable things pass here, and the next line decides whether
        // they are allowed to be unobtainable.
        EXPECT_EQ(listed, (sources[{type, row.Index}])) << EnumName(type) << ' ' << row.Index;
        EXPECT_EQ(!listed.empty(), isObtainable) << EnumName(type) << ' ' << row.Index;
    };
    // Each cat must have a source. A skin must have one unless it is for the system only, in which
    // case it must have none; an object must have one exactly when its type is Purchase.
    for (const auto& [id, cat] : Data::CatsByIndex()) check(GameItemType::Cat, cat, true);
    for (const auto& [id, skin] : Data::CatSkinsByIndex()) check(GameItemType::CatSkin, skin, !skin.IsSystemOnly);
    for (const auto& [id, object] : Data::TileObjectsByIndex()) {
        check(GameItemType::TileObject, object, object.Type == TileObjectType::Purchase);
    }
}

TEST_F(Tables, SellNothingForMoneyAndNothingForNothing) {
    for (const auto& [index, product] : Data::ShopProductsByIndex()) {
        // Given away means shown in an ad cell or belonging to a promotion group. Such a product
        // must have no price, and any other must have one.
        const bool isGiven = product.ComponentType == ShopComponentType::ShopAdCell ||
                             product.PromotionGroup() != PromotionGroupType::None;
        EXPECT_EQ(product.SKU, "") << index;
        EXPECT_EQ(product.PriceAmount > 0, !isGiven) << index;
        // A free product needs a purchase limit, or it could be taken without end.
        EXPECT_TRUE(!isGiven || product.PurchaseLimit > 0) << index;
        EXPECT_THAT(product.PriceType, testing::AnyOf(GameItemType::Coin, GameItemType::Gem)) << index;
        // Products of these two categories must have no prefab path, and those of the others must
        // have one.
        const bool hasCell = product.Category != ShopCategory::Utility && product.Category != ShopCategory::Package;
        EXPECT_EQ(!product.PrefabPath.empty(), hasCell) << index;
    }
    for (const auto& [index, entry] : Data::PeddlerPoolByIndex()) EXPECT_GT(entry.PriceAmount, 0) << index;
    // The two event shops have different row types, so the lambda is generic and relies only on
    // the field names they share.
    const auto checkShop = [](const auto& shop) {
        for (const auto& [index, item] : shop) EXPECT_TRUE(item.CostSeasonToken > 0 && !item.RequirePackage) << index;
    };
    checkShop(Data::SummerPinballShopItemsByIndex());
    checkShop(Data::SpookyCatTownShopItemsByIndex());
}

TEST_F(Tables, NameProductsThatExist) {
    const auto& shop = Data::ShopProductsByIndex();
    for (const auto& [stage, bank] : Data::PiggybankStagesByStage())
        EXPECT_TRUE(shop.Contains(bank.ShopIndex)) << stage;
    for (const auto& [index, feed] : Data::FeedsByIndex()) {
        // A shop feed and its product must point at each other: if feed 2002 names a product, that
        // product's RewardIndex must be 2002. A feed that is not sold must yield something per
        // harvest instead, or it could not be obtained.
        EXPECT_TRUE(feed.IsShopFeed() ? shop.At(feed.ShopIndex).RewardIndex == index : feed.AmountPerHarvest > 0)
            << index;
    }
    for (const auto& [index, entry] : Data::PeddlerIapPoolByIndex()) {
        // The product must grant the very theme that the pool row names, and one of it.
        EXPECT_EQ(shop.At(entry.ShopIndex).RewardGameItem(),
                  (GameItem{GameItemType::TileObjectTheme, 1, entry.ThemeIndex}));
    }
}

TEST_F(Tables, StockThePeddlerForAWholeRound) {
    // With exactly one row, begin() below is that row, whatever its index.
    ASSERT_EQ(Data::PeddlerConfigsByIndex().size(), 1u);
    const PeddlerConfigData& config = Data::PeddlerConfigsByIndex().begin()->second;
    EXPECT_TRUE(config.RefreshIntervalMinutes > 0 && config.RefreshGemCost > 0);

    std::map<PeddlerPoolType, std::vector<int>> stock;
    for (const auto& [index, entry] : Data::PeddlerPoolByIndex()) {
        // A row of weight 0 does not count as stock, so the sizes below count only rows with a
        // positive weight.
        if (entry.Weight > 0) stock[entry.PoolType].push_back(entry.RewardIndex);
    }
    EXPECT_THAT(stock[PeddlerPoolType::TileObject], testing::AllOf(Contains(1027), testing::SizeIs(testing::Ge(3u))));
    EXPECT_GE(stock[PeddlerPoolType::Costume].size(), 1u);
    EXPECT_GE(stock[PeddlerPoolType::Item].size(), 2u);

    // A piece that an event's shop sells for its tokens is not the peddler's to sell for a handful of coins.
    std::set<int> soldForTokens;
    const auto addShop = [&](const auto& shop) {
        for (const auto& [index, item] : shop) {
            // Each shop's rows may declare their own reward enum. Taking the enum from the field
            // itself lets one lambda read both shops.
            if (item.RewardType == decltype(item.RewardType)::TileObject) soldForTokens.insert(item.RewardIndex);
        }
    };
    addShop(Data::SummerPinballShopItemsByIndex());
    addShop(Data::SpookyCatTownShopItemsByIndex());
    // Without a single such piece the loop below would pass without having compared anything.
    ASSERT_FALSE(soldForTokens.empty());
    // Rows of weight 0 are looked at here too, so giving one a weight later cannot bring in a
    // conflict.
    for (const auto& [index, entry] : Data::PeddlerPoolByIndex()) {
        EXPECT_FALSE(entry.PoolType == PeddlerPoolType::TileObject && soldForTokens.contains(entry.RewardIndex))
            << "the peddler's row " << index << " undercuts an event's shop";
    }

    const FeatureUnlockData& unlock = Data::FeatureUnlocksByFeature().At(FeatureType::Peddler);
    EXPECT_EQ(unlock.ConditionType, FeatureUnlockConditionType::RegionUnlocked);
    // The peddler must open with the very region in which object 4008 is placed. Moving that
    // object to another region means changing the unlock row as well.
    EXPECT_EQ(Data::TryGetPresetTileRegionId(4008), unlock.ConditionValue);
}

TEST_F(Tables, LetTheFirstLevelsBePlayedAndTheFirstCatsBeFree) {
    for (const auto& [feature, unlock] : Data::FeatureUnlocksByFeature()) {
        using enum FeatureUnlockConditionType;
        // Reads as "if the condition is of this type, then its value names an existing row".
        // Conditions of other types pass both lines.
        EXPECT_TRUE(unlock.ConditionType != RegionUnlocked || Data::RegionsByIndex().Contains(unlock.ConditionValue));
        EXPECT_TRUE(unlock.ConditionType != TutorialCompleted ||
                    Data::TutorialsByIndex().Contains(unlock.ConditionValue));
    }
    EXPECT_LE(Data::FeatureUnlocksByFeature().At(FeatureType::CorePlay).ConditionValue, 2);
    EXPECT_GT(Data::FeatureUnlocksByFeature().At(FeatureType::RewardAd).ConditionValue, 5);

    const LevelOverrideCache& levels = Data::LevelOverridesByLevel();
    ASSERT_TRUE(levels.Find(1));
    EXPECT_GE(levels.Find(1)->MaxLife, 999);
    for (int level = 1; level <= levels.MaxLevel(); ++level) {
        // Level numbers may have gaps, and those are skipped. A level that the cache does contain
        // must yield a row with at least one arrow.
        if (!levels.ContainsKey(level)) continue;
        const LevelOverrideData* row = levels.Find(level);
        ASSERT_TRUE(row && !row->Arrows.empty()) << level;
        // A negative mask index means that the level uses no mask.
        EXPECT_TRUE(row->MaskIndex < 0 || Data::LevelMasksByIndex().Contains(row->MaskIndex)) << level;
    }

    std::set<int> masked;
    for (const auto& [index, mask] : Data::LevelMasksByIndex()) masked.insert(mask.Difficulty);
    EXPECT_EQ(Data::LevelDifficultiesByIndex().Keys(), Range(1, 4));
    // The set is sorted and free of duplicates, so this holds only if each difficulty from 1 to 4
    // has at least one mask and no mask has another difficulty.
    EXPECT_THAT(masked, testing::ElementsAreArray(Range(1, 4)));
    for (const auto& [index, toy] : Data::CatPlayActionsByIndex()) {
        EXPECT_TRUE(Data::LevelTypesByIndex().Contains(toy.LevelTypeIndex) && toy.GridSize >= 7) << index;
    }
}

TEST_F(Tables, GiveEveryObjectItsLevelsAndPalettes) {
    for (const auto& [id, object] : Data::TileObjectsByIndex()) {
        const int maxLevel = Data::GetTileObjectMaxLevel(id);
        ASSERT_GE(maxLevel, 1) << id;
        // The cost of an upgrade stands on the level being left, so the last level is not asked
        // for one: with a maximum of 3, levels 1 and 2 are checked.
        for (int level = 1; level < maxLevel; ++level) {
            const GameItem& cost = Data::GetTileObjectLevel(id, level)->UpgradeCost;
            EXPECT_TRUE(cost.Amount > 0 && Exists(cost)) << id;
        }
        EXPECT_EQ(Data::GetTileObjectColorSlot(id) != nullptr, object.IsPaintable) << id;
        if (!object.IsPaintable) continue;
        // A paintable object needs both of these palettes, and the original one must repeat the
        // colours of its slot, so that choosing it gives back the object's own look.
        const TileObjectPaletteData* original = Data::GetTileObjectPalette(id, PaintPaletteIds::Original);
        ASSERT_TRUE(original && Data::GetTileObjectPalette(id, PaintPaletteIds::Grayscale)) << id;
        EXPECT_EQ(original->Colors, Data::GetTileObjectColorSlot(id)->Colors) << id;
    }
    for (const auto& [index, entry] : Data::QuickMenusByIndex()) {
        // A focus id of 0 means that the entry focuses on nothing; any other must be an object
        // placed by the presets.
        EXPECT_TRUE(entry.FocusTileObjectId == 0 || Data::TryGetPresetTileRegionId(entry.FocusTileObjectId)) << index;
    }
}

TEST_F(Tables, LayOutRegionsAndThemesWithoutOverlap) {
    // One Ground serves all the regions, so a clash across a region's border is found as well as
    // one within it.
    Ground town;
    // Object 9000 is placed by hand, ahead of the presets, so a preset that reaches into it is the
    // one reported.
    town.Place(9000, {-23, -3});
    std::set<int> presetObjects;
    for (const auto& [region, presets] : Data::RegionPresetTilesByRegionId()) {
        EXPECT_TRUE(Data::RegionsByIndex().Contains(region)) << region;
        for (const RegionPresetTileData& preset : presets) {
            town.Place(preset.TileObjectId, {preset.GridX, preset.GridY});
            EXPECT_TRUE(presetObjects.insert(preset.TileObjectId).second)
                << preset.TileObjectId << " is placed only once";
            // One that could be sold would be granted again at the next start.
            EXPECT_EQ(Data::GetTileObjectLevel(preset.TileObjectId, 1)->ResellPrice, 0) << preset.TileObjectId;
        }
    }
    // Equal keys mean that no theme is without members and no member belongs to an unknown theme.
    EXPECT_EQ(Data::ThemeMembersByTheme().Keys(), Data::TileObjectThemesByIndex().Keys());
    for (const auto& [theme, members] : Data::ThemeMembersByTheme()) {
        // A fresh Ground for each theme: members are placed relative to their own layout, and two
        // themes may use the same cells.
        Ground layout;
        for (const auto& member : members)
            layout.Place(member.TileObjectId, {member.GridX, member.GridY}, member.IsFlipped);
    }
}

/// Plays levels and nothing else: each fifth pays 5 coins and offers a cat, the others pay 1.
TEST_F(Tables, LetClearsAlonePayForRoomForEveryCat) {
    const auto& regions = Data::RegionsByIndex();
    for (const auto& [index, region] : regions) {
        // Region 0 is the starting one and costs nothing; each other region must have a price.
        EXPECT_EQ(region.UnlockCostAmount > 0, index != 0) << index;
        EXPECT_EQ(region.UnlockCostType, GameItemType::Coin) << index;
        // Being neighbours must hold both ways: if region 2 lists 3, region 3 must list 2.
        for (const int neighbour : region.AdjacentRegionIndices)
            EXPECT_THAT(regions.At(neighbour).AdjacentRegionIndices, Contains(index));
    }

    // The state just before the five levels that end at 15. If region 0 held 5 cats, the first
    // pass would reach 35 coins and 6 cats, so region 1 could cost 35 at most.
    int coins = 26;
    int cats = 5;
    int capacity = regions.At(0).CatCapacity;
    int nextRegion = 1;
    // Each pass stands for five levels and ends once there is no next region. The regions must be
    // numbered without a gap from 1, as the first missing number stops the loop.
    for (int level = 15; regions.Contains(nextRegion); level += 5) {
        // Four levels at 1 coin and the fifth at 5.
        coins += 9;
        if (++cats <= capacity) continue;
        const RegionData& region = regions.At(nextRegion++);
        // Regions open in the order of their index, so those with a smaller index are open by now.
        // A smallest neighbour below the region's own index therefore means that it touches open
        // ground. The list of neighbours must not be empty for min.
        EXPECT_LT(std::ranges::min(region.AdjacentRegionIndices), region.Index) << "it borders no open region";
        coins -= region.UnlockCostAmount;
        capacity += region.CatCapacity;
        EXPECT_GE(coins, 0) << "region " << region.Index << " at level " << level;
    }
}

TEST_F(Tables, MakeEveryEventStagePlayableAndPaid) {
    for (const auto& [number, stage] : Data::DungDigStagesByStage()) {
        int buried = 0;
        for (const int index : Cells::ParseIntList(stage.PoopIndicesRaw)) {
            // An index that is repeated in the list is a further piece and adds its cells again.
            const DungDigPoopData& poop = Data::DungDigPoopsByIndex().At(index);
            EXPECT_TRUE(poop.Width <= stage.GridWidth && poop.Height <= stage.GridHeight) << number;
            buried += poop.CellCount();
        }
        // At most half of the grid may be filled, which leaves the random placement room to
        // succeed: a grid of 36 cells takes up to 18.
        EXPECT_TRUE(buried > 0 && buried * 2 <= stage.TotalCells()) << "stage " << number << " may fail to be laid out";
    }
    // Every board of every Litter Dig on the calendar, laid out as the game lays it out: within its attempts, with
    // every piece inside the grid and on cells of its own.
    int layouts = 0;
    for (const auto& [index, period] : Data::LiveOpsEventPeriodsByIndex()) {
        if (period.LiveOpsEventIndex != LiveOpsEventIds::DungDig) continue;
        for (const auto& [number, stage] : Data::DungDigStagesByStage()) {
            // The seed comes from the period, so the same stage is laid out anew for each period
            // and a seed that finds no layout is caught here.
            const auto layout = DungDigStageLayout::Generate(period.Seed(), stage, Data::DungDigPoopsByIndex());
            ASSERT_TRUE(layout) << "period " << index << " stage " << number;
            std::set<int> taken;
            for (const DungDigPoopPlacement& piece : layout->Placements) {
                // A piece 2 wide on a grid 6 wide may start at column 4 at the latest, as 4 + 2 =
                // 6.
                EXPECT_TRUE(piece.OriginX >= 0 && piece.OriginX + piece.Width <= stage.GridWidth &&
                            piece.OriginY >= 0 && piece.OriginY + piece.Height <= stage.GridHeight)
                    << "period " << index << " stage " << number;
                for (const int cell : piece.CellIndices) EXPECT_TRUE(taken.insert(cell).second) << index;
            }
            ++layouts;
        }
    }
    // If no period matched the event, the loops above would have checked nothing.
    EXPECT_GT(layouts, 0);
    EXPECT_EQ(Data::FishMergeLevelsByLevel().Keys(), Range(1, 8));
    // Levels 1 to 3 must pay nothing, and 4 to 8 must each have a reward.
    for (const auto& [level, fish] : Data::FishMergeLevelsByLevel()) EXPECT_EQ(fish.HasReward(), level >= 4) << level;
    EXPECT_EQ(Data::CardShowStageRewardsByStage().Keys(), Data::CardShowStagesByStage().Keys());
    EXPECT_EQ(Data::SummerPinballOutletsByIndex().Keys(), Range(0, 6));
    EXPECT_TRUE(Data::CatsByIndex().Contains(Data::SpookyCatTownConfig()->ProtagonistCatId));

    // Shared by two events whose tables have the same shape. The set of seen missions lies outside
    // the loop over stages, so a mission index must be unique within the whole event, while the
    // two events may use the same numbers.
    const auto checkBoard = [](const auto& missionsByStage, const auto& stages, const auto& bonus, const auto& final) {
        EXPECT_EQ(missionsByStage.Keys(), stages.Keys());
        EXPECT_TRUE(stages.Contains(bonus.UnlockStage) && bonus.RewardAmount > 0 && final.RewardAmount > 0);
        std::set<int> seen;
        for (const auto& [stage, missions] : missionsByStage) {
            EXPECT_GT(stages.At(stage).RewardAmount, 0);
            for (const auto& mission : missions) EXPECT_TRUE(seen.insert(mission.Index).second) << mission.Index;
        }
    };
    checkBoard(Data::BearFishMissionsByStage(), Data::BearFishStagesByStage(), *Data::BearFishBonus(),
               *Data::BearFishFinalReward());
    checkBoard(Data::OtterClapPartyMissionsByStage(), Data::OtterClapPartyStagesByStage(), *Data::OtterClapPartyBonus(),
               *Data::OtterClapPartyFinalReward());
}

TEST_F(Tables, ScheduleEveryDayOfTenYears) {
    std::string lastWeekId;
    // Samples each day at 8:00 UTC up to the last day of 2035, which makes 3652 days with the two
    // leap days. The checks inside are ASSERTs, so a gap in the calendar is reported once, at its
    // first day.
    for (DateTime day = DateTime::Utc(2026, 1, 1, 8); day.Year() <= 2035; day = day.AddDays(1)) {
        const SeasonPeriodData* season = Data::GetActiveSeasonPeriod(day);
        const TownRankPeriodData* week = Data::GetActiveTownRankPeriod(day);
        ASSERT_TRUE(season && week) << day.ToIso();
        ASSERT_TRUE(Data::SeasonsByIndex().Contains(season->SeasonIndex) &&
                    Data::SeasonRewardsBySeasonIndex().Contains(season->SeasonIndex));
        // The ids are compared as text and must not go backwards as the days pass. Numbers in them
        // need a fixed width, since "10" sorts before "9".
        ASSERT_GE(week->SeasonId, lastWeekId);
        // Compares addresses: looking the id up must lead back to the same row, so two periods
        // cannot share an id.
        ASSERT_EQ(Data::GetTownRankPeriod(week->SeasonId), week);
        lastWeekId = week->SeasonId;

        std::multiset<int> slots;
        for (const LiveOpsEventPeriodData* period : Data::GetOpenLiveOpsPeriods(day)) slots.insert(period->Slot);
        // Slots 1 and 2 hold one event each, slot 3 holds one or none, and no other slot is used.
        // Slots {1, 2, 3} give 3 - 2 = 1 for slot 3, while {1, 2, 4} fail because slot 3 has 0.
        // The first two conditions guarantee a size of at least 2, so the unsigned subtraction
        // cannot wrap.
        ASSERT_TRUE(slots.count(1) == 1 && slots.count(2) == 1 && slots.count(3) == slots.size() - 2 &&
                    slots.size() <= 3)
            << day.ToIso();
    }

    std::map<int, DateTime> lastShopEnd;
    for (const auto& [index, period] : Data::LiveOpsEventPeriodsByIndex()) {
        ASSERT_TRUE(Data::LiveOpsEventsByIndex().Contains(period.LiveOpsEventIndex)) << index;
        // A period must start at least a day after the shop of the same event's previous period
        // has closed. The rows of an event must therefore stand in calendar order. For its first
        // period the map supplies a default date.
        EXPECT_GE(period.StartDateUtc, lastShopEnd[period.LiveOpsEventIndex].AddDays(1)) << index;
        lastShopEnd[period.LiveOpsEventIndex] = period.ShopEndDateUtc;
    }
    // The periods were seen to name existing events, so equal sizes mean that each event is
    // scheduled at least once.
    EXPECT_EQ(lastShopEnd.size(), Data::LiveOpsEventsByIndex().size());
}

}  // namespace
}  // namespace qm
