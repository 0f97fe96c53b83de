/*
 * Feeds short CSV texts to the game data loaders and checks which rows survive, which values are
 * repaired and what is logged. File stands in for the source that a loader reads its table from,
 * while RowOf goes one step lower, to a single row. Bad input meets different fates: a value is
 * clamped or replaced, a row is dropped, a table is kept but reported, or the load throws. The log
 * is state shared by loader and test: Warnings counts in it, and expected errors are asked for
 * through TestLog::TakeError.
 */
#include <gmock/gmock.h>

#include "core/Error.h"
#include "data/gamedata/AllRows.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/LevelOverrideRows.h"
#include "data/gamedata/loading/TableFile.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using namespace GameDataLoader;
using testing::ElementsAre;
using Arrow = std::vector<Vec2Int>;

// The source ignores the name it is asked for, so whichever table a loader wants, it gets this
// text. An empty optional means that the file does not exist, which loaders report differently
// from a file with a header and no rows. The text is copied out on each call, so one source can
// serve two loaders.
TableSource File(std::optional<std::string> text) {
    return [text = std::move(text)](std::string_view) { return text; };
}

// The text needs a header and at least one row below it, since the first row is taken unchecked.
TableRow RowOf(const std::string& text) {
    return TableRow(CSVReader::Read(text).front());
}

// Counting removes nothing, so a warning can be counted by its text and then again in the total.
int Warnings(std::string_view text = "") {
    return TestLog::Count(LogLevel::Warning, text);
}

// Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text drops the leading zeros
// of a whole number, and Bool takes a number other than zero as true.
TEST(TableRow, ConvertsCellsOrFallsBack) {
    const TableRow row = RowOf("Even,Odd,Blank,Word,Huge,Yes,Padded\n2.5,3.5, ,cat,3e9,TRUE,0012");
    EXPECT_EQ(row.Int("Even"), 2);
    EXPECT_EQ(row.Int("Odd"), 4);
    EXPECT_EQ(row.Int("Blank", 7), 7);
    EXPECT_EQ(row.Int("Absent", 7), 7);
    EXPECT_EQ(row.Text("Padded"), "12");
    EXPECT_EQ(row.Text("Even"), "2.5");
    EXPECT_TRUE(row.Bool("Yes") && row.Bool("Even"));
    // Blank and absent cells take the default silently; the warnings below come from cells that
    // hold something unreadable.
    EXPECT_EQ(Warnings(), 0);

    EXPECT_EQ(row.Int("Word", 7), 7);
    // 3e9 is a valid number but lies past the largest Int32, 2147483647, so it falls back instead
    // of wrapping.
    EXPECT_EQ(row.Int("Huge", 7), 7);
    EXPECT_FALSE(row.Bool("Word"));
    EXPECT_EQ(Warnings("Failed to convert 'cat' to Int32 for key 'Word' — using default 7"), 1);
    // The three are 'cat' as an int, 3e9 as an int and 'cat' as a bool.
    EXPECT_EQ(Warnings(), 3);
}

// Slot 1 has an amount but no type and slot 2 a type but the amount 0, so both go. Slot 3 stays
// although its amount is negative: -1 is a meaningful amount for a profile frame.
TEST(TableRow, KeepsOnlyRewardSlotsThatGiveSomething) {
    const TableRow row = RowOf(
        "Index,RewardType,RewardAmount,RewardType2,RewardAmount2,RewardType3,RewardAmount3,RewardIndex3\n"
        "1,,5,gem,0,ProfileFrame,-1,4");
    EXPECT_THAT(row.RewardSlots(5), ElementsAre(GameItem{GameItemType::ProfileFrame, -1, 4}));
}

TEST(Cells, ReadListsDatesAndColours) {
    // Only the bar separates here; the semicolon stays inside its token. Tokens are trimmed, and
    // the empty one after the last bar is dropped.
    EXPECT_THAT(Cells::SplitListTokens("a| b;c |"), ElementsAre("a", "b;c"));
    // A negative number is refused like a word, hence two warnings for 'x' and '-3'.
    EXPECT_THAT(Cells::ParseIntList("1|2|x|-3"), ElementsAre(1, 2));
    EXPECT_EQ(Warnings("Invalid int token"), 2);

    // A bad entry costs only itself: 'None' is no usable type and 'x' no index, yet the entries
    // around them are kept. The index may be left out, as for the peddler, and case does not
    // matter.
    EXPECT_THAT(
        Cells::ParseAcquisitionPaths("Shop:3|None:1|Shop:x|peddler", "f.csv", 9),
        ElementsAre(AcquisitionPath{AcquisitionPathType::Shop, 3}, AcquisitionPath{AcquisitionPathType::Peddler}));
    EXPECT_TRUE(TestLog::TakeError("type 'None:1' in f.csv (Index=9)"));
    EXPECT_TRUE(TestLog::TakeError("source index 'Shop:x'"));

    // Pacific time is taken as eight hours behind UTC even in July, so midnight becomes 08:00.
    EXPECT_EQ(Cells::TryParsePacificToUtc("2025-07-01 00:00:00"), DateTime::Utc(2025, 7, 1, 8));
    EXPECT_FALSE(Cells::TryParsePacificToUtc("soon"));

    EXPECT_EQ(Cells::TryParseHexColor(" #ff8800 "), (Color32{255, 136, 0, 255}));
    // Exactly six hex digits must follow the hash. '#-18800' has the right length, so a length
    // check alone would let its sign through to the number parser.
    for (const char* bad : {"#FF8800FF", "FF8800", "#GG8800", "#-18800", ""})
        EXPECT_FALSE(Cells::TryParseHexColor(bad));
}

// Colon and comma both separate, so a comma is no decimal point: '1,5:2' is three numbers and is
// refused.
TEST(Cells, AVectorIsExactlyTwoNumbers) {
    EXPECT_EQ(Cells::TryParseVector2Token("1.5: -2"), Vec2(1.5f, -2));
    EXPECT_EQ(Cells::TryParseVector2Token("3,4"), Vec2(3, 4));
    for (const char* text : {"", "1", "1:2:3", "1,5:2", "1:x"}) EXPECT_FALSE(Cells::TryParseVector2Token(text)) << text;
}

TEST(TableFile, KeepsTheFirstRowOfEachValidKeyInFileOrder) {
    // The text opens with a UTF-8 byte order mark, which must be skipped or the first column would
    // not be found under the name Index.
    const auto table = LoadTutorials(File("\xEF\xBB\xBFIndex,Comment\n5,first\n0,invalid\n2,second\n5,again"));
    // Keys keep the order of the file, not of their numbers.
    EXPECT_THAT(table.Keys(), ElementsAre(5, 2));
    EXPECT_EQ(table.At(5).Comment, "first");
    EXPECT_EQ(Warnings("tutorial rows (data_tutorial.csv) has invalid key '0'"), 1);
    EXPECT_EQ(Warnings("Duplicate key '5' in tutorial rows (data_tutorial.csv)"), 1);

    // Items are keyed by their type, read without regard to case, so 'gem' repeats 'Gem' and two
    // of the three rows remain.
    EXPECT_EQ(LoadGameItems(File("GameItemType\nGem\ngem\nCoin")).size(), 2u);
    EXPECT_EQ(Warnings("Duplicate key 'Gem'"), 1);
}

// A missing table comes back empty and a missing single-row config as no value. Most are logged as
// errors, but the palette table's absence is only a warning.
TEST(TableFile, ReportsAMissingOrEmptyFile) {
    EXPECT_TRUE(LoadDungDigStages(File({})).empty());
    EXPECT_TRUE(TestLog::TakeError("Gameplay/GameData/LiveOpsData/data_dung_dig_stage.csv not found in Resources/"));
    EXPECT_FALSE(LoadBearFishBonus(File({})));
    EXPECT_TRUE(TestLog::TakeError("[DataLoader] data_bear_fish_bonus.csv not found"));
    EXPECT_FALSE(LoadFeedConfig(File("SpawnIntervalSec\n")));
    EXPECT_TRUE(TestLog::TakeError("data_feed_config.csv has no rows"));
    EXPECT_TRUE(LoadTileObjectPalettes(File({})).empty());
    EXPECT_EQ(Warnings("data_tile_object_palette.csv not found"), 1);
}

// Loading only indexes the rows by level; the other cells are parsed when Find first asks for
// them. Cells are taken by position, as the header names no column but the first, and the blank
// line counts as no row.
TEST(LevelOverrides, AreParsedOnFirstUse) {
    const auto levels =
        LoadLevelOverrides(File("Level,...\r\n12,Hard,5,-1,1,0:0>0:2|2:2>4:2>4:3\r\n\r\n3,Tricky,,,,0:0|0:0>x|0:0>0:"
                                "2000000000\r\n7,a,b,c,d\r\n"));
    EXPECT_EQ(levels.RawCount(), 3u);
    EXPECT_EQ(levels.MaxLevel(), 12);
    // Row 3 is already loaded with its bad difficulty, but nothing has parsed it yet, so nothing
    // has warned.
    EXPECT_EQ(Warnings(), 0);

    const LevelOverrideData& hard = *levels.Find(12);
    EXPECT_TRUE(hard.DifficultyType == DifficultyType::Hard && hard.MaxLife == 5 && hard.ReserveCenter);
    // Points are corners, and the cells between them are filled in: 2:2>4:2>4:3 passes through
    // 3:2, and the corner 4:2 appears once.
    EXPECT_THAT(hard.Arrows, ElementsAre(Arrow{{0, 0}, {0, 1}, {0, 2}}, Arrow{{2, 2}, {3, 2}, {4, 2}, {4, 3}}));

    const LevelOverrideData& sloppy = *levels.Find(3);
    // None of the three arrows survives: one is a single point, one has an unreadable end, and one
    // would run through two billion cells. The blank cells give the defaults, 3 lives and no mask.
    EXPECT_TRUE(sloppy.MaxLife == 3 && sloppy.MaskIndex == -1 && sloppy.Arrows.empty());
    // The parsed level is cached, so a second Find returns the same object and the warning about
    // 'Tricky' stays single.
    EXPECT_EQ(levels.Find(3), &sloppy);
    EXPECT_EQ(Warnings("Invalid DifficultyType 'Tricky'"), 1);

    // ContainsKey looks at the raw rows, so it can be true for a level that Find cannot deliver.
    // Callers still have to check for null.
    EXPECT_TRUE(levels.ContainsKey(7));
    EXPECT_EQ(levels.Find(7), nullptr);
    EXPECT_FALSE(levels.ContainsKey(4));
}

TEST(LevelOverrides, CanBeReadAllAtOnceByColumnName) {
    const auto levels = LoadLevelOverrideTable(File("Level,Arrows,DifficultyType\n12,0:0>0:2,hard\n0,,\n12,,"));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.At(12).DifficultyType, DifficultyType::Hard);
    EXPECT_EQ(levels.At(12).MaxLife, 3);
    EXPECT_EQ(levels.At(12).MaskIndex, LevelOverrideData::NoMask);
    EXPECT_THAT(levels.At(12).Arrows, ElementsAre(Arrow{{0, 0}, {0, 1}, {0, 2}}));
    // One warning is for the invalid level 0, the other for the second row 12, whose blank cells
    // must not replace the first row's values.
    EXPECT_EQ(Warnings("level overrides (data_level_override.csv)"), 2);
}

// Cat 2 is dropped for want of a name. For cat 1 the reversed walk speeds are swapped, and values
// out of range move to a bound: 150 percent to 100, a bias of -1 to 0.
TEST(CatTable, RepairsItsProfile) {
    const auto cats =
        LoadCats(File("Index,Name,PreferredFlowerColor,WalkSpeedMin,WalkSpeedMax,RunSpeedMin,IdleDurationSec,"
                      "ApproachCautionChancePercent,TargetBiasSocial\n1,Moo,blue,3,2,0.05,0,150,-1\n2,,Red\n3,Pip,7"));
    ASSERT_THAT(cats.Keys(), ElementsAre(1, 3));
    const CatBehaviorProfile& profile = cats.At(1).BehaviorProfile;
    EXPECT_TRUE(profile.WalkSpeedMin == 2 && profile.WalkSpeedMax == 3);
    EXPECT_EQ(profile.RunSpeedMin, 0.1f);
    EXPECT_EQ(profile.IdleDurationSec, 1);
    EXPECT_EQ(profile.ApproachCautionChancePercent, 100);
    EXPECT_EQ(profile.TargetBiasSocial, 0);
    EXPECT_EQ(cats.At(1).PreferredFlowerColor, FlowerColor::Blue);
    // A number is not accepted for a colour name; the cat is kept with red and the error reported.
    EXPECT_EQ(cats.At(3).PreferredFlowerColor, FlowerColor::Red);
    EXPECT_TRUE(TestLog::TakeError("Invalid PreferredFlowerColor '7' in data_cat.csv (Index=3)"));
}

// An unknown slot or part throws, unlike the tables that merely drop such a row.
TEST(CatSkinTable, RefusesUnknownSlotsAndParts) {
    const auto skins =
        LoadCatSkins(File("Index,SlotType,HiddenParts,AttachScaleX,AttachScaleY\n1,face,\"tail; ear,Tail\",2,0"));
    // Both semicolon and comma separate parts, and 'Tail' repeats 'tail', so it is listed once.
    // The cell is quoted to keep its comma.
    EXPECT_THAT(skins.At(1).HiddenParts, ElementsAre(CatPart::Tail, CatPart::Ear));
    // A scale of 0 would make the attachment vanish, so Y becomes 1, as does the absent Z.
    EXPECT_EQ(skins.At(1).AttachmentLocalScale, Vec3(2, 1, 1));
    EXPECT_THAT(
        [] { LoadCatSkins(File("Index,SlotType\n1,hat")); },
        testing::ThrowsMessage<ArgumentError>(testing::HasSubstr("'hat'. Expected one of: Head, Face, Body, Effect.")));
    EXPECT_THROW(LoadCatSkins(File("Index,SlotType,HiddenParts\n1,Head,Whisker")), ArgumentError);
}

// Nothing is swapped or clamped here, unlike in a cat's profile: the minimum stays 3 above a
// maximum of 1.
TEST(CatBusConfig, IsReportedButKeptWhenOutOfRange) {
    const auto bus = LoadCatBusConfig(File("ReturnFlowerMin,ReturnFlowerMax,MissingChancePercent\n3,1,120"));
    EXPECT_EQ(bus->ReturnFlowerMin, 3);
    EXPECT_TRUE(TestLog::TakeError("ReturnFlowerMin(3) > ReturnFlowerMax(1)"));
    EXPECT_TRUE(TestLog::TakeError("percent columns"));
}

TEST(ShopTable, ReadsProducts) {
    const auto shop = LoadShopProducts(
        File("Index,Category,SaleScope,PurchaseLimitResetType,PriceAmount,RewardType2,RewardAmount2,SKU\n"
             "33105,, period ,dailyreset,50,Gem,4\n2,Feed,Event\n3,Gem,,weekly,0,,,pack"));
    // An unknown sale scope drops product 2, while an unusable category only falls back to Coin
    // with a warning.
    ASSERT_THAT(shop.Keys(), ElementsAre(33105, 3));
    EXPECT_TRUE(TestLog::TakeError("Invalid ShopSaleScope 'Event' in data_shop.csv (Index=2)"));
    EXPECT_EQ(Warnings("Invalid ShopCategory 'Item'. Defaulting to Coin."), 1);

    const ShopProductData& offer = shop.At(33105);
    EXPECT_EQ(offer.SaleScope, ShopSaleScope::Period);
    EXPECT_EQ(offer.PurchaseLimitResetType, PurchaseLimitResetType::Daily);
    // The first reward slot is absent, so the reward comes from the second.
    EXPECT_EQ(offer.RewardGameItem(), (GameItem{GameItemType::Gem, 4, 0}));
    EXPECT_EQ(offer.CalculateDynamicGoldReward(1, 3), 72);
    EXPECT_EQ(offer.CalculateDynamicGoldReward(2, 6), 398);
    EXPECT_EQ(shop.At(3).PurchaseLimitResetType, PurchaseLimitResetType::Weekly);
    // Its price amount is 0, but it has a SKU, and so it does not count as free.
    EXPECT_FALSE(shop.At(3).IsFree());
}

TEST(TownTables, RepairWhatTheyCan) {
    const auto objects = LoadTileObjects(File("Index,LayerType,InteractionDurationSec\n1,floor,0\n2,Ceiling"));
    EXPECT_EQ(objects.At(1).Layer, TileObjectLayer::Floor);
    EXPECT_EQ(objects.At(1).InteractionDurationSec, 0.1f);
    EXPECT_TRUE(TestLog::TakeError("Invalid TileObjectLayer 'Ceiling' in data_tile_object.csv (Index=2)"));

    // Region 0 is a valid key, unlike tutorial 0, and any capacity below -1 is expected to end at
    // -1.
    EXPECT_EQ(LoadRegions(File("Index,CatCapacity\n0,-5")).At(0).CatCapacity, -1);

    const auto presets = LoadRegionPresetTiles(
        File("RegionId,TileObjectId,GridX,GridY,PreviewGridX,PreviewGridY\n0,7,1,2,5\n0,8,1,2,5,6"));
    // A preview cell needs both coordinates. The first row gives only X, so it is reported and has
    // no preview cell of its own.
    EXPECT_FALSE(presets.At(0)[0].HasSeparatePreviewCell());
    EXPECT_TRUE(presets.At(0)[1].HasSeparatePreviewCell());
    EXPECT_TRUE(TestLog::TakeError("RegionId=0 TileObjectId=7"));

    const auto themes = LoadTileObjectThemes(File("Index,PreviewCameraOrthoSize,BackgroundColor\n4,0,#10203"));
    // '#10203' has five digits, so the background falls back to white.
    EXPECT_TRUE(themes.At(4).PreviewCameraOrthoSize == 1 && themes.At(4).BackgroundColor == Colors::White);
    EXPECT_TRUE(TestLog::TakeError("Index=4: PreviewCameraOrthoSize") && TestLog::TakeError("('#10203')"));
}

TEST(Footprints, SwapWhenFlippedAndOverlapOnlyInside) {
    using namespace TileObjectFootprintUtils;
    EXPECT_EQ(GetFootprintSize(2, 3, true), Vec2Int(3, 2));
    // A side below 1 counts as 1, so an object covers at least one cell.
    EXPECT_EQ(GetFootprintSize(0, -1, false), Vec2Int(1, 1));
    // The first covers columns 0 and 1 and the second starts at column 2: touching edges share no
    // cell.
    EXPECT_FALSE(Overlaps({0, 0}, {2, 2}, {2, 0}, {2, 2}));
    EXPECT_TRUE(Overlaps({0, 0}, {2, 2}, {1, 1}, {2, 2}));
}

TEST(PaletteChips, NeverLookLikeTheGreyPalettes) {
    constexpr Color32 White{255, 255, 255, 255};
    constexpr Color32 Red{220, 20, 20, 255};
    TileObjectPaletteData palette{.PaletteIndex = 2};
    palette.Colors.fill(White);
    // Pale colours are darkened to stand out: white drops to 216 in every channel, while the pink
    // below keeps its red at 255 and only the other two fall to 216.
    EXPECT_EQ(palette.RepresentativeColor(), (Color32{216, 216, 216, 255}));
    palette.Colors[0] = {255, 242, 242, 255};
    EXPECT_EQ(palette.RepresentativeColor(), (Color32{255, 216, 216, 255}));
    palette.Colors[3] = {90, 60, 50, 255};
    palette.Colors[9] = Red;
    // Red wins from slot 9 over the brown in slot 3: its channels lie 200 apart, the brown's 40.
    // It is strong enough to be used unchanged.
    EXPECT_EQ(palette.RepresentativeColor(), Red);
    palette.PaletteIndex = 0;
    // Palette 0 shows plain white, although the same colours, red included, are still set.
    EXPECT_EQ(palette.RepresentativeColor(), White);
}

TEST(SeasonRewards, AreSortedAndKeepPermanentFrames) {
    const auto rewards = LoadSeasonRewards(
        File("SeasonIndex,Level,FreeRewardType,FreeRewardAmount\n1,3,ProfileFrame,-1\n0,1\n1,0,Coin,-1"));
    ASSERT_THAT(rewards.Keys(), ElementsAre(1));
    // Level 0 is raised to 1 and then sorts before level 3, although its row comes later.
    EXPECT_EQ(rewards.At(1)[0].Level, 1);
    // An amount of -1 is kept for a profile frame but becomes 0 for coins.
    EXPECT_EQ(rewards.At(1)[0].FreeReward().Amount, 0);
    EXPECT_EQ(rewards.At(1)[1].FreeReward().Amount, -1);
}

TEST(EventSchedule, DropsBadRowsAndReportsOverlaps) {
    const auto periods =
        LoadLiveOpsEventPeriods(File("Index,LiveOpsEventIndex,StartDate,EndDate,ShopEndDate\n"
                                     "1,5,2026-07-01,2026-07-08,2026-07-10\n"
                                     "2,5,2026-07-10,2026-07-17\n"
                                     "3,5,2026-07-16 23:59,2026-07-20\n"
                                     "4,6,2026-07-01,2026-07-20\n"
                                     "5,6,2026-08-01,2026-08-08,2026-08-07 23:59\n"
                                     "6,6,someday,2026-09-01"));
    // Row 5 goes because its shop would close before the event ends, row 6 for its unreadable
    // start. Period 3 overlaps period 2 yet is kept and only reported; period 4 belongs to another
    // event, so its overlap does not matter.
    EXPECT_THAT(periods.Keys(), ElementsAre(1, 2, 3, 4));
    EXPECT_TRUE(TestLog::TakeError("Period 3 StartDate(2026-07-17T07:59:00.0000000Z)가 Period 2"));
    EXPECT_TRUE(TestLog::TakeError("(Index=5, EndDate='2026-08-08')"));
    EXPECT_EQ(Warnings("Invalid StartDate 'someday'"), 1);

    const LiveOpsEventPeriodData& first = periods.At(1);
    // A period includes its start and excludes its end: at EndDate the carryover shop takes over,
    // and at ShopEndDate it is already closed. Without a ShopEndDate, as in period 2, there is no
    // carryover.
    EXPECT_TRUE(first.IsActive(first.StartDateUtc));
    EXPECT_TRUE(first.IsCarryoverShop(first.EndDateUtc));
    EXPECT_FALSE(first.IsShopOpen(first.ShopEndDateUtc));
    EXPECT_FALSE(periods.At(2).IsCarryoverShop(periods.At(2).EndDateUtc));
}

TEST(MissionBoard, SplitsStageAndFinalRowsAndPicksAlternatives) {
    const auto stages = File("Kind,Stage,RewardAmount\nStage,3,1\nstage,3,2\nFinal,0,9\nFinal,0,8");
    // For a repeated stage the last row wins, but for a repeated final reward the first does.
    EXPECT_EQ(LoadOtterClapPartyStages(stages).At(3).RewardAmount, 2);
    EXPECT_EQ(LoadOtterClapPartyFinalReward(stages)->RewardAmount, 9);
    EXPECT_TRUE(TestLog::TakeError("Multiple Final reward rows in data_otter_clap_party_stage.csv (2)"));

    using namespace OtterClapPartyMissionSlots;
    const auto missions = LoadOtterClapPartyMissions(File(
        "Index,Stage,SlotIndex,MissionType\n14,1,2,catrescue\n13,1,1,LevelClear\n12,1,2,CatRescue\n11,1,2,LevelClear"));
    const auto& rows = missions.At(1);
    const auto visible = [&](int chosen, std::optional<OtterClapPartyMissionType> preview) {
        std::vector<int> indices;
        for (const auto& row : rows) {
            if (IsVisible(rows, row, chosen, preview)) indices.push_back(row.Index);
        }
        return indices;
    };
    // Slot 1 has only mission 13, which therefore shows each time. Slot 2 has three alternatives:
    // with nothing chosen the lowest index shows, a preview type picks 14, and a chosen mission
    // beats the preview.
    EXPECT_THAT(visible(0, {}), ElementsAre(11, 13));
    EXPECT_THAT(visible(0, OtterClapPartyMissionType::CatRescue), ElementsAre(13, 14));
    EXPECT_THAT(visible(12, OtterClapPartyMissionType::CatRescue), ElementsAre(12, 13));
}

TEST(SeasonalEvents, FillInMissionDefaults) {
    const auto mission = LoadSpookyCatTownDailyMissions(File("MissionIndex,TargetAmountSteps\n4,0|5|8")).At(4);
    EXPECT_EQ(mission.SlotIndex, 4);
    EXPECT_EQ(mission.RewardType, SpookyCatTownRewardType::Basket);
    // A step of 0 is raised to 1, since a target of 0 would be met at once; an index past the last
    // step uses the last one.
    EXPECT_EQ(mission.GetTargetAmount(0), 1);
    EXPECT_EQ(mission.GetTargetAmount(9), 8);
    EXPECT_TRUE(LoadSummerPinballShopItems(File("ShopItemIndex,RequireBeachPackage\n1,1")).At(1).RequirePackage);
}

TEST(SpookyTables, ReportOddsThatDoNotAddUp) {
    EXPECT_FALSE(LoadSpookyCatTownConfig(File("EncounterWeightExchange\n86")));
    // The two absent weights take their defaults, so the sum is 826 + 87 + 86 = 999, one short,
    // and the config is refused.
    EXPECT_TRUE(TestLog::TakeError("합(999)이 1000(퍼밀)이 아니다 — 집 826 / 나무 87 / 교환소 86."));
    EXPECT_FALSE(LoadSpookyCatTownConfig(File("TopBoxSlotCount\n3")));
    EXPECT_TRUE(TestLog::TakeError("TopBoxSlotCount(3)"));

    // The houses are reported three times over, for their count, the missing tier 3 and the sum 50
    // + 30 + 10 = 90, but still returned.
    EXPECT_EQ(LoadSpookyCatTownHouses(File("Tier,SpawnWeight\n1,50\n2,30\n4,10")).size(), 3u);
    EXPECT_TRUE(TestLog::TakeError("행이 3개다") && TestLog::TakeError("단계 3 행이 없다") &&
                TestLog::TakeError("합이 90"));

    const auto offers = LoadSpookyCatTownExchangeOffers(
        File("OfferIndex,AmountMin,AmountMax,AmountWeights,OfferWeight\n1,2,4,1|1,50\n2,2,4,0|0|0,25\n3,2,3,3|1,25"));
    // Amounts 2 to 4 need three weights and offer 1 has two; offer 2 has three, but they add up to
    // nothing to draw from.
    EXPECT_TRUE(TestLog::TakeError("OfferIndex(1)의 AmountWeights 길이(2)") && TestLog::TakeError("OfferIndex(2)"));
    // Amount 2 weighs 3 and amount 3 weighs 1, so (2 * 3 + 3 * 1) / 4 = 2.25.
    EXPECT_EQ(offers.At(3).ExpectedAmount(), 2.25);
}

}  // namespace
}  // namespace qm
