/*
 * Loads small CSV tables into the static GameDataContainer and checks its lookups and its
 * treatment of bad rows. LoadTables swaps named tables for the given text, with nullopt for an
 * absent file. Faults in the level, palette and theme tables are logged and loading goes on,
 * whereas an unreadable costume slot throws and leaves the container uninitialised. The contents
 * are static and outlast a single test, so each test begins by loading its own.
 */
#include "data/gamedata/GameDataContainer.h"

#include <gmock/gmock.h>

#include "core/Error.h"
#include "data/gamedata/AllRows.h"
#include "support/TestSupport.h"
#include "support/TestTables.h"

namespace qm {
namespace {

using Data = GameDataContainer;
using testing::ElementsAre;
using testing::Field;
using testing::Pointee;

TEST(GameDataContainer, LoadsOnceUntilItIsReset) {
    LoadTables();
    const int generation = Data::Generation();
    Data::Initialize();
    // The second call warns and leaves the loaded data and its generation as they were.
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Already initialized!"), 1);
    EXPECT_EQ(Data::Generation(), generation);

    Data::Reset();
    EXPECT_FALSE(Data::IsInitialized());
    EXPECT_TRUE(Data::CatsByIndex().empty() && Data::GetThemeMemberCounts(1).empty());
    EXPECT_FALSE(Data::FeedConfig() || Data::GetActiveSeasonPeriod(DateTime::Utc(2027, 1, 9)));

    const int emptyGeneration = Data::Generation();
    Data::Initialize();
    EXPECT_TRUE(Data::CatsByIndex().Contains(1000));
    // Emptying and refilling each change the generation, so comparing it reveals either.
    EXPECT_TRUE(emptyGeneration != generation && Data::Generation() != emptyGeneration);
}

TEST(GameDataContainer, GoesOnPastAMissingFileButStopsAtAnUnreadableCostume) {
    LoadTables({{"data_cat_bus_config", std::nullopt}});
    EXPECT_TRUE(TestLog::TakeError("data_cat_bus_config.csv not found"));
    EXPECT_TRUE(Data::IsInitialized() && !Data::CatBusConfig() && Data::OtterClapPartyBonus());

    EXPECT_THROW(LoadTables({{"data_cat_skin", "Index,SlotType\n1,hat"}}), ArgumentError);
    // The throw comes partway: cats are in, regions are not yet, and the flag stays false so that
    // Initialize can run again.
    EXPECT_FALSE(Data::IsInitialized() || Data::CatsByIndex().empty());
    EXPECT_TRUE(Data::RegionsByIndex().empty());
    Data::Initialize();
    EXPECT_TRUE(Data::IsInitialized());
}

TEST(GameDataContainer, SortsLevelsAndReportsGapsAndStrangers) {
    LoadTables({{"data_tile_object_level", "TileObjectId,Level,Score\n1000,4,40\n1000,1,10\n1000,2,20\n7,1,0"}});
    EXPECT_TRUE(TestLog::TakeError("1000의 Level이 1부터 연속이 아닙니다(기대 3, 실제 4)"));
    EXPECT_TRUE(TestLog::TakeError("TileObjectId 7가 data_tile_object.csv에 존재하지"));
    // Sorted, the levels are 1, 2 and 4. The maximum is the highest level, not the number of rows,
    // and lookups go by level number, so 3 gives null.
    EXPECT_EQ(Data::GetTileObjectMaxLevel(1000), 4);
    EXPECT_EQ(Data::GetTileObjectLevel(1000, 2)->Score, 20);
    EXPECT_EQ(Data::GetTileObjectLevel(1000, 3), nullptr);
    EXPECT_EQ(Data::GetTileObjectMaxLevel(1001), 0);

    EXPECT_EQ(Data::GetTileObjectLayer(7), TileObjectLayer::Object);
    EXPECT_TRUE(TestLog::TakeError("알 수 없는 TileObjectId 7"));
}

TEST(GameDataContainer, KeepsTheFirstOfEachSoundPalette) {
    std::string header = "TileObjectId,PaletteIndex,Comment,RepresentativeSlot";
    std::string colors;
    for (int slot = 0; slot < 16; ++slot) {
        header += ",Color" + std::to_string(slot);
        colors += ",#102030";
    }
    // A colour takes 8 characters with its comma, so substr(8) leaves 15 of them and Color15
    // empty.
    const std::string rows = "\n1000,2,first,16" + colors + "\n1000,2,second,0" + colors + "\n1000,1,original,0" +
                             colors + "\n1000,3,short,0" + colors.substr(8) + "\n7,1,stranger,0" + colors;
    LoadTables({{"data_tile_object_palette", header + rows}});
    for (const char* error : {"RepresentativeSlot 16", "PK (1000, 2)", "(1000, 3): Color15 ''", "TileObjectId 7가"}) {
        EXPECT_TRUE(TestLog::TakeError(error)) << error;
    }
    // The second (1000, 2) and the short row are dropped. Slot 16 lies outside 0 to 15 but is
    // merely reported, and its row stays. Palettes come sorted by index, so "original" leads
    // although it was listed later.
    ASSERT_EQ(Data::GetTileObjectPalettes(1000).size(), 2u);
    EXPECT_EQ(Data::GetTileObjectPalettes(1000)[0].Comment, "original");
    EXPECT_EQ(Data::GetTileObjectPalette(1000, 2)->Comment, "first");
    EXPECT_TRUE(Data::GetTileObjectPalettes(7).empty());
}

TEST(GameDataContainer, CountsThemeMembersAndGivesEachObjectOneTheme) {
    LoadTables({{"data_tile_object_theme_member", "ThemeIndex,TileObjectId\n3,1005\n3,1009\n3,7\n3,1005\n5,1009"}});
    EXPECT_TRUE(TestLog::TakeError("테마 3의 구성 행이 존재하지 않는 시설 7"));
    EXPECT_TRUE(TestLog::TakeError("시설 1009이 테마 3와 5 양쪽 구성에 있습니다 — 3로 봅니다."));
    const auto counts = Data::GetThemeMemberCounts(3);
    // 1005 is listed twice and counts 2, and the unknown 7 is left out. 1009 counts here although
    // theme 5 lists it too.
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_TRUE(counts[0].TileObject->Index == 1005 && counts[0].Count == 2 && counts[1].Count == 1);
    EXPECT_EQ(Data::TryGetThemeIndexByTileObject(1009), 3);
    EXPECT_FALSE(Data::TryGetThemeIndexByTileObject(1000));
}

TEST(GameDataContainer, FindsPromotionSlotsAndCoinBoughtObjects) {
    LoadTables({{"data_shop",
                 "Index,Category,SortOrder,PriceType,RewardType,RewardAmount,RewardIndex,RewardType2,RewardAmount2,"
                 "RewardIndex2\n"
                 "33100,Package,2,Coin,Gem,1,,TileObject,1,1002\n33105,Package,1\n33350,Package\n"
                 "1,TileObject,0,Coin,TileObject,1,1000\n2,TileObject,0,Gem,TileObject,1,1001"}});
    // SortOrder decides, not Index: 33105 has 1 and 33100 has 2.
    EXPECT_THAT(
        Data::GetPromotionSlots(PromotionGroupType::LevelMilestone),
        ElementsAre(Pointee(Field(&ShopProductData::Index, 33105)), Pointee(Field(&ShopProductData::Index, 33100))));
    EXPECT_TRUE(Data::GetPromotionSlots(PromotionGroupType::None).empty());
    EXPECT_TRUE(Data::IsCoinPurchasableTileObject(1000));
    // 1001 costs gems. 1002 is the second reward of a package sold for coins, which does not make
    // it purchasable.
    EXPECT_FALSE(Data::IsCoinPurchasableTileObject(1001) || Data::IsCoinPurchasableTileObject(1002));
}

TEST(GameDataContainer, FindsTheFirstPeriodOfTheTableThatHoldsAMoment) {
    LoadTables({{"data_season_period",
                 "Index,StartDate,EndDate\n1,2026-03-01,2026-04-01\n2,2026-01-01,2026-06-01\n3,2026-02-01,2026-02-"
                 "02\n4,2026-07-01,2026-08-01"}});
    const auto periodAt = [](int month, int day, int hour) {
        const SeasonPeriodData* period = Data::GetActiveSeasonPeriod(DateTime::Utc(2026, month, day, hour));
        // 0 can stand for no period, as no row uses that index.
        return period ? period->Index : 0;
    };
    // Dates turn at 08:00 UTC, with the start included and the end excluded. On 1 April at 8
    // period 1 is over, and 2, which still runs, takes its place.
    EXPECT_EQ(periodAt(1, 1, 7), 0);
    EXPECT_EQ(periodAt(1, 1, 8), 2);
    // Periods 1 and 2 both hold this moment; 1 wins by standing first in the table.
    EXPECT_EQ(periodAt(3, 15, 0), 1);
    EXPECT_EQ(periodAt(4, 1, 8), 2);
    EXPECT_EQ(periodAt(6, 1, 8), 0);
    EXPECT_EQ(periodAt(7, 9, 0), 4);
    EXPECT_EQ(periodAt(8, 1, 8), 0);
}

}  // namespace
}  // namespace qm
