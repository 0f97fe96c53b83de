/*
 * Pins down small value types of the game's data: how rewards print, clamp and turn into items,
 * how paint channels pack into one integer, and how a promotion number yields its group. The tests
 * call the types directly and share no state, so they may run in any order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "data/types/GameItem.h"
#include "data/types/LiveOpsTypes.h"
#include "data/types/PaintColorRef.h"
#include "data/types/PromotionIndexRange.h"

namespace qm {
namespace {

TEST(GameItem, DescribesItselfBeforeTheRulesAreUp) {
    EXPECT_EQ((GameItem{GameItemType::Coin, 10}).ToString(), "Coinx10");
    EXPECT_EQ((GameItem{GameItemType::Cat, 1, 4}).ToString(), "Catx1(#4)");
}

TEST(GameItem, OnlyDurationsMayBeNegative) {
    EXPECT_EQ(ClampRewardAmount(GameItemType::ProfileFrame, -1), -1);
    EXPECT_EQ(ClampRewardAmount(GameItemType::Gem, -1), 0);
    // An event's own reward kinds follow the same rule: the nickname theme keeps -1, while
    // BeachBall, which maps to no item, is raised to 0.
    EXPECT_EQ(ClampRewardAmount(SpookyCatTownRewardType::ProfileNicknameTheme, -1), -1);
    EXPECT_EQ(ClampRewardAmount(SummerPinballRewardType::BeachBall, -1), 0);
    EXPECT_FALSE(IsGrantableAmount(GameItemType::ProfileFrame, 0));
}

TEST(SeasonalRewardKind, EveryKindButTheEventsTokenIsAnItem) {
    for (const auto kind : EnumValues<SummerPinballRewardType>()) {
        EXPECT_EQ(TryToGameItemType(kind).has_value(), kind != SummerPinballRewardType::BeachBall) << EnumName(kind);
    }
    for (const auto kind : EnumValues<SpookyCatTownRewardType>()) {
        EXPECT_EQ(TryToGameItemType(kind).has_value(), kind != SpookyCatTownRewardType::Basket) << EnumName(kind);
    }
    EXPECT_EQ(TryToGameItemType(SummerPinballRewardType::SeasonToken), GameItemType::LiveOpsSeasonToken);
}

TEST(PaintColorRef, PacksThreeBitsForEachOfFifteenGroups) {
    // The first channel takes the lowest three bits: 1 + 16 + 256 + 3584 = 3857. A channel above 7
    // keeps its low three bits, so 9 packs as 1.
    EXPECT_EQ(PaintColorRef::PackChannels(std::vector{1, 2, 4, 7}), 3857);
    EXPECT_EQ(PaintColorRef::PackChannels(std::vector{9}), 1);

    // Of twenty channels the first fifteen stay, 45 bits in all. Groups count from one, so 0 and
    // 16 both lie outside and read as 0.
    const PaintColorRef color(PaintPaletteIds::Random, 77, PaintColorRef::PackChannels(std::vector(20, 7)));
    EXPECT_EQ(color.RandomChannels, (std::int64_t{1} << 45) - 1);
    EXPECT_EQ(color.GetGroupChannels(15), 7);
    EXPECT_EQ(color.GetGroupChannels(0), 0);
    EXPECT_EQ(color.GetGroupChannels(16), 0);
    EXPECT_EQ(color.ToString(), "Palette -1 (random 77)");
}

TEST(PromotionIndexRange, TheHundredNamesTheGroup) {
    EXPECT_EQ(PromotionIndexRange::ResolveGroup(33150), PromotionGroupType::LevelMilestone);
    // One below the thousand, a hundred without a group, the next thousand, and a negative number.
    for (const int outside : {32999, 33300, 34000, -33000}) {
        EXPECT_EQ(PromotionIndexRange::ResolveGroup(outside), PromotionGroupType::None);
    }
}

}  // namespace
}  // namespace qm
