/*
 * Covers the colour arithmetic behind random paint first, then the workshop that spends paint on
 * placed objects. A spec string assigns palette slots to groups and groups to colour channels, and
 * a seed then turns those channels into new colours. The workshop stores a palette index or a seed
 * on the placement and resolves the colours from it again whenever they are needed. The workshop
 * tests use the shared save, so purse, score and placement carry over from one step of a test to
 * the next.
 */
#include <gtest/gtest.h>

#include "core/text/Strings.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "support/RulesTest.h"
#include "support/TestSupport.h"
#include "town/rules/workshops/PaintRandomHue.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"

namespace qm {
namespace {

using namespace PaintRandomHue;

constexpr Color32 SamplePalette[] = {
    {242, 131, 107, 255}, {143, 199, 232, 128}, {250, 246, 240, 255}, {91, 64, 52, 255}};

TEST(PaintRandomHueTest, ReadsAndWritesSpecs) {
    // The leading x, its case and surrounding blanks do not matter. Each hex digit is the group of
    // one slot, and slots without a digit get group 0.
    for (const char* spec : {"x1A", " X1a ", "1a"}) EXPECT_EQ(ParseGroups(spec), (SlotGroups{1, 10})) << spec;
    // A character that is no hex digit counts as group 0 but still takes up its slot, so the 1
    // lands in the second.
    EXPECT_EQ(ParseGroups("g1"), (SlotGroups{0, 1}));
    // The 1 is the seventeenth digit, past the last of the sixteen slots, so it is dropped.
    EXPECT_FALSE(HasAnyGroup("x00000000000000001"));
    // Groups are clamped to 0 to 15 before writing: -3 becomes 0 and 20 becomes F.
    EXPECT_EQ(FormatGroups(std::array{-3, 20, 5}), "x0F50000000000000");
    // The digits belong to groups 1 to 15 and keep their lower three bits, so F becomes 7. A group
    // left with no channel, such as 0, 8 or a missing digit, falls back to hue, written as 1.
    EXPECT_EQ(FormatChannelsByGroup(ParseChannelsByGroup("x0124F8")), "x112471111111111");
    // Group 4 lies past the three entries given, so it too falls back to hue.
    EXPECT_EQ(GetGroupChannels(std::array{7, 7, 7}, 4), ChannelHue);
    EXPECT_EQ(DescribeChannels(6) + DescribeChannels(0), "SVH");
}

// Saves hold only seeds: if this changes, so do the colours in every player's town.
TEST(PaintRandomHueTest, ASeedAlwaysGivesTheSameColours) {
    const struct {
        int Seed;
        std::array<Color32, 4> Expected;
    } cases[] = {
        {0, {{{242, 131, 107, 255}, {143, 199, 232, 128}, {250, 246, 240, 255}, {91, 64, 52, 255}}}},
        {77, {{{242, 122, 107, 255}, {115, 101, 102, 128}, {207, 172, 119, 255}, {91, 64, 52, 255}}}},
        {-123456789, {{{202, 242, 107, 255}, {154, 155, 137, 128}, {106, 84, 51, 255}, {91, 64, 52, 255}}}},
        {2147483646, {{{242, 107, 135, 255}, {242, 136, 169, 128}, {250, 192, 106, 255}, {91, 64, 52, 255}}}},
    };
    for (const auto& [seed, expected] : cases) {
        // Slot 1 is in group 1, which turns hue alone; slot 2 is in group 2 with all three
        // channels; slot 3 is in group 3 with saturation and value. The fourth slot has group 0
        // and keeps its colour for every seed. Alpha is left as it was, and seed 0 gives back the
        // source palette.
        const SlotColors colors = Apply(SamplePalette, ParseGroups("x1230"), ParseChannelsByGroup("x176"), seed);
        EXPECT_TRUE(std::ranges::equal(std::span(colors).first(4), expected)) << seed;
        // Slots past the end of the source palette come back as transparent black.
        EXPECT_EQ(colors[4], (Color32{0, 0, 0, 0}));
    }
}

TEST(PaintRandomHueTest, ThePreviewGoesRoundTheWheelOnceACycle) {
    const auto hueAt = [](float time) {
        return Color::FromBytes(ApplyContinuous(SamplePalette, ParseGroups("x1"), {}, time)[0]).ToHsv().H * 360;
    };
    // Half of the 1.33-second cycle stands opposite on the wheel, and a whole one is back at the
    // start. The tolerance of one degree allows for rounding to bytes.
    EXPECT_NEAR(HueDistance(hueAt(0), hueAt(0.665f)), 180, 1);
    EXPECT_NEAR(HueDistance(hueAt(0), hueAt(1.33f)), 0, 1);
}

TEST(PaintRandomHueTest, ClustersByHueAndLeavesGreysOut) {
    const auto at = [](float degrees, float saturation = 1) {
        return Color::FromHsv({degrees / 360, saturation, 1}).ToBytes();
    };
    const std::array colors{at(10), at(35), at(200), at(200, 0.05f), at(355), at(120)};
    // Hues 355, 10 and 35 share a group across the zero point of the wheel. The fourth colour is
    // too pale to be grouped, and the limit of 5 keeps the sixth from being read.
    EXPECT_EQ(AutoCluster(colors, 5), (SlotGroups{1, 1, 2, 0, 1}));
}

class PaintWorkshopTest : public RulesTest {
protected:
    static constexpr int Cushion = 1000;
    static PaintWorkshopLogic& Workshop() { return GameLogic::PaintWorkshop(); }
};

TEST_F(PaintWorkshopTest, EveryPaletteButGreyCostsOnePaint) {
    const auto cushion = PlaceTile(Cushion);
    const auto paint = [&](int palette) { return Workshop().TryPaint(Save(), cushion->InstanceId, palette); };
    std::vector<int> announced;
    const auto watch =
        Workshop().OnPlacementPainted.Watch([&](const std::string&, int palette) { announced.push_back(palette); });

    // Asking for the palette already worn is answered before the purse is looked at, which is why
    // this is not InsufficientPaint.
    EXPECT_EQ(paint(0).Outcome, PaintOutcome::NoChange);
    EXPECT_EQ(paint(2).Outcome, PaintOutcome::InsufficientPaint);
    EXPECT_EQ(cushion->PaletteId, 0);

    Save().Currency().SetPaint(1);
    // An unknown palette is refused and logged without touching the one paint, which the next call
    // spends.
    EXPECT_EQ(paint(99).Outcome, PaintOutcome::InvalidTarget);
    EXPECT_TRUE(TestLog::TakeError("TryPaint"));
    EXPECT_EQ(paint(2).SpentPaint, 1);
    EXPECT_EQ(Save().Currency().Paint(), 0);

    // Going back to palette 0 works with an empty purse.
    const PaintResult washed = paint(0);
    EXPECT_EQ(washed.Outcome, PaintOutcome::Applied);
    EXPECT_EQ(washed.PreviousPaletteId, 2);
    EXPECT_EQ(announced, (std::vector{2, 0}));
    // The score holds a single paint's worth: washing was announced to watchers but scored
    // nothing.
    EXPECT_EQ(Save().TownRank().TownRankSeasons().at(0)->WeeklyScore,
              WeeklyScoreLogic::GetWeeklyDelta(WeeklyScoreKind::PaintApply));

    EXPECT_EQ(Workshop().TryPaint(Save(), "nobody", 1).Outcome, PaintOutcome::PlacementMissing);
    EXPECT_TRUE(TestLog::TakeError("FindPlacement"));
    EXPECT_EQ(Workshop().TryPaint(Save(), PlaceTile(4002)->InstanceId, 1).Outcome, PaintOutcome::NotPaintable);
}

TEST_F(PaintWorkshopTest, ARandomColouringOutlastsARestartAndIsUndoneWithoutRefund) {
    const std::string id = PlaceTile(Cushion)->InstanceId;
    Save().Currency().SetPaint(2);
    const PaintColorRef rolled = Workshop().TryPaintRandom(Save(), id).Applied;
    const SlotColors colors = Workshop().ResolvePalette(Cushion, rolled).Colors;
    EXPECT_NE(colors, Workshop().ResolvePalette(Cushion, PaintPaletteIds::Original).Colors);
    EXPECT_TRUE(std::ranges::equal(Workshop().BuildRandomOption(Cushion, rolled).Colors, colors));

    // The colours are resolved again from the record as it was read back, which proves that the
    // saved reference is enough to rebuild them. The reverts below go through Save() and are
    // checked on this same record.
    const auto cushion = LoadSave(Save().Serialize()).Town().FindPlacement(id);
    EXPECT_EQ(Workshop().ResolvePalette(Cushion, cushion->ColorRef()).Colors, colors);

    EXPECT_TRUE(Workshop().TryRevertColor(Save(), id, PaintColorRef::Grayscale()));
    // The cushion already wears this colour, so there is nothing left to revert. Of the two paints
    // one went on the roll, and the revert gives none back.
    EXPECT_FALSE(Workshop().TryRevertColor(Save(), id, PaintColorRef::Grayscale()));
    EXPECT_FALSE(cushion->ColorRef().IsRandom());
    EXPECT_EQ(Save().Currency().Paint(), 1);
}

TEST_F(PaintWorkshopTest, AThemeOffersThePalettesThatItsMembersShare) {
    // Builds a table whose rows repeat one colour in every slot column, so a row needs just its
    // keys and a colour.
    const auto colorTable = [](std::string csv, std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (int slot = 0; slot < SlotCount; ++slot) csv += fmt::format(",Color{}", slot);
        for (const auto& [keys, color] : rows)
            csv += fmt::format("\n{},{}", keys, Join(std::vector(SlotCount, color), ","));
        return csv;
    };
    constexpr const char* Grey = "#808080";
    const auto slots = colorTable("TileObjectId,SlotCount", {{"1000,1", Grey}, {"1001,1", Grey}, {"1002,1", Grey}});
    const auto palettes = colorTable("TileObjectId,PaletteIndex", {{"1000,3", "#C08080"},
                                                                   {"1000,5", Grey},
                                                                   {"1000,0", Grey},
                                                                   {"1000,1", Grey},
                                                                   {"1001,0", Grey},
                                                                   {"1001,1", Grey},
                                                                   {"1001,3", "#0000FF"},
                                                                   {"1002,1", Grey}});
    LoadTables(
        {{"data_tile_object_theme_member", "ThemeIndex,TileObjectId,GridX,GridY\n1,1000,0,0\n1,1001,4,0\n1,1002,8,0"},
         {"data_tile_object_color_slot", slots},
         {"data_tile_object_palette", palettes}});
    TestLog::AllowErrors("[DataLoader]");  // The other objects are left without their colours.

    EXPECT_FALSE(Workshop().IsPaintable(1002));
    // Object 1002 is not paintable and does not narrow the choice, though it has palette 1 alone.
    // Palette 5 drops out because 1001 lacks it.
    ASSERT_EQ(Workshop().GetThemePaletteIndices(1), (std::vector{0, 1, 3}));
    EXPECT_EQ(Workshop().GetThemePaletteOptions(1).back().RepresentativeColor, (Color32{0, 0, 255, 255}));
    // An unknown theme yields palette 1 rather than an empty list.
    EXPECT_EQ(Workshop().GetThemePaletteIndices(999), std::vector{1});
    // With these tables, where the slots are grey, a roll on the cushion is refused, unlike in the
    // random test above.
    EXPECT_EQ(Workshop().TryPaintRandom(Save(), PlaceTile(Cushion)->InstanceId).Outcome, PaintOutcome::InvalidTarget);
}

TEST_F(PaintWorkshopTest, ExtractsAsMuchPaintAsTheScarcestFlowerAllows) {
    CurrencySaveDomain& purse = Save().Currency();
    purse.SetFlowerRed(5);
    purse.SetFlowerYellow(3);
    purse.SetFlowerBlue(9);
    // The scarcest colour, yellow with 3, sets the amount, and 3 are taken from each, leaving 2, 0
    // and 6. The second pass finds no yellow, so it extracts 0 and changes nothing.
    for (const int expected : {3, 0}) {
        const auto [amount, red, yellow, blue] = Workshop().TryExtract(Save());
        EXPECT_EQ((std::array{amount, red, yellow, blue}), (std::array{expected, 2, 0, 6}));
        EXPECT_EQ(purse.Paint(), 3);
    }
}

}  // namespace
}  // namespace qm
