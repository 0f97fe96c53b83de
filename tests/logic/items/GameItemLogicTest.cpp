/*
 * Checks how game items are earned, spent, queued and put into text, using the fixture's save and
 * a few small tables. Earn and Spend pass an item through GameLogic::Reward(), and the tests read
 * the outcome back from the save, the pending-reward queue or the recorded analytics. Handlers for
 * first ownership and for queue additions have to be set before the grants they are meant to see.
 * The later tests call the frame, text, preview and theme rules directly.
 */
#include <limits>

#include <gmock/gmock.h>

#include "data/gamedata/rows/ShopProductData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "logic/items/AcquisitionPathLogic.h"
#include "logic/items/CodexLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/items/ProfileCosmeticLogic.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using enum GameItemType;

class GameItemLogicTest : public RulesTest {
protected:
    // The rows are chosen for their contrasts: frame 2 has the Pass source, theme 1 lists object
    // 1000 twice, and the three packages sell the same theme, but 30 has the Period scope.
    GameItemLogicTest()
        : RulesTest({
              {"data_profile_frame", "Index,SourceBand,PrefabPath,SpritePath\n0,Default,a,b\n1,Normal,a,b\n2,Pass,a,b"},
              {"data_tile_object_theme_member",
               "ThemeIndex,TileObjectId,GridX,GridY\n1,1000,0,0\n1,1001,3,2\n1,1000,0,1"},
              {"data_shop",
               "Index,Category,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex,SaleScope\n"
               "40,Package,Gem,1,TileObjectTheme,1,1,Always\n35,Package,Gem,1,TileObjectTheme,1,1,Always\n"
               "30,Package,Gem,1,TileObjectTheme,1,1,Period"},
          }) {}

    static bool Earn(GameItem item, GameItemSource source = GameItemSource::MailClaim) {
        return GameLogic::Reward().EarnGameItem(item, source);
    }
    static bool Spend(GameItem item) { return GameLogic::Reward().SpendGameItem(item, GameItemSource::ShopPurchase); }

    std::shared_ptr<RecordedAnalytics> _analytics = RecordedAnalytics::Install();
};

TEST_F(GameItemLogicTest, EachBalanceIsItsOwnAndNeitherWrapsNorGoesBelowZero) {
    constexpr int Most = std::numeric_limits<int>::max();
    for (const auto type :
         {Coin, Gem, AdSkipTicket, PeddlerCoin, Paint, FlowerRed, FlowerYellow, FlowerBlue, CatPlayAction}) {
        SCOPED_TRACE(EnumName(type));
        const auto owned = [&] { return GameItemLogic::TryGetOwnedAmount(Save(), {type, 0, 1000}); };
        EXPECT_TRUE(Earn({type, 5, 1000}));
        // With 5 owned, a spend of 6 is refused whole rather than paid in part, and a negative
        // amount is refused so that spending cannot add. The spend of 2 leaves 3. Later types
        // still read 3 after earlier ones were filled to the limit, so no balance is shared.
        EXPECT_FALSE(Spend({type, 6, 1000}));
        EXPECT_FALSE(Spend({type, -1, 1000}));
        EXPECT_TRUE(Spend({type, 2, 1000}));
        EXPECT_EQ(owned(), 3);
        // 3 plus the largest int would overflow, so the sum stops at that maximum and the earn
        // still succeeds.
        EXPECT_TRUE(Earn({type, Most, 1000}));
        EXPECT_EQ(owned(), Most);
    }
    // Nine types with two successful earns make 18 events, and one successful spend per type makes
    // 9. Refused spends add none.
    EXPECT_EQ(_analytics->Count("earn_virtual_currency"), 18);
    EXPECT_EQ(_analytics->Count("spend_virtual_currency"), 9);
    EXPECT_EQ(_analytics->Last<std::string>("spend_virtual_currency", "source"), "ShopPurchase");
}

TEST_F(GameItemLogicTest, PaidGemsComeOnlyFromPurchasesAndGoFirst) {
    Earn({Gem, 3}, GameItemSource::IapPurchase);
    Earn({Gem, 10});
    // The purse holds 3 paid and 10 free gems, so 14 is refused. Spending 7 takes the 3 paid gems
    // first and then 4 free ones, leaving 6 free.
    EXPECT_FALSE(Spend({Gem, 14}));
    EXPECT_TRUE(Spend({Gem, 7}));
    EXPECT_EQ(Save().Currency().PaidGem(), 0);
    EXPECT_EQ(Save().Currency().FreeGem(), 6);
}

TEST_F(GameItemLogicTest, ARefusalChangesAndReportsNothing) {
    const auto revision = Save().Revision();
    // These cover a zero amount, things named without a usable index, season experience with no
    // season set up here, a frame for zero days, a Pass frame given for days, and a theme with no
    // member rows.
    for (const GameItem& item : {GameItem{Coin, 0},
                                 {Cat, 1},
                                 {Feed, 1, 0},
                                 {SeasonExp, 1},
                                 {ProfileFrame, 0, 1},
                                 {ProfileFrame, 7, 2},
                                 {TileObjectTheme, 1, 99}}) {
        EXPECT_FALSE(Earn(item)) << EnumName(item.Type);
    }
    for (const GameItem& item : {GameItem{Feed, 1, 2002}, {CatSkin, 1, 1001}, {TileObject, 1, 1001}, {Cat, 1, 1000}}) {
        EXPECT_FALSE(Spend(item)) << EnumName(item.Type);
    }
    // Among these refusals, the unknown theme is expected to log an error. The unchanged revision
    // shows that nothing was written and then undone.
    EXPECT_TRUE(TestLog::TakeError("TileObjectTheme 99"));
    EXPECT_EQ(Save().Revision(), revision);
    EXPECT_TRUE(_analytics->Events.empty());
}

TEST_F(GameItemLogicTest, ThingsForTheTownQueueOneByOneAndAreNewOnlyOnce) {
    std::vector<int> firsts;
    GameItemLogic::SetOnTileObjectOwnedFirstTime([&](int id) { firsts.push_back(id); });
    GameItemLogic::SetOnCatSkinOwnedFirstTime([&](int id) { firsts.push_back(-id); });
    int notices = 0;
    const Subscription watch = PendingRewardProcessor::OnPendingAdded().Watch([&] { ++notices; });

    // The last argument is the palette, which ends up on the queued entries. Owning 1001 alone
    // leaves theme 1 partial, because the theme also needs 1000.
    GameLogic::Reward().EarnGameItem({TileObject, 3, 1001}, GameItemSource::MailClaim, 2);
    EXPECT_EQ(GameLogic::Codex().GetThemeOwnState(Save(), 1), CodexThemeOwnState::Partial);
    GameLogic::Reward().ApplyGameItems({{TileObjectTheme, 1, 1}, {CatSkin, 1, 1002}, {CatSkin, 1, 1002}},
                                       GameItemSource::MailClaim);

    // The theme grant contains 1001 again, but that object is already owned, so 1000 is the one
    // new report. Skins are recorded as negative ids, and the repeated skin is reported once.
    EXPECT_THAT(firsts, ElementsAre(1001, 1000, -1002));
    // Listeners hear one notice per reward call, not one per queued thing. The theme adds no
    // entries of type TileObject, so the three boxes are those of the first grant.
    EXPECT_EQ(notices, 2);
    const auto boxes = PendingRewardProcessor::GetPendingByType(TileObject);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2]->PaletteId, 2);
    EXPECT_EQ(GameLogic::Codex().GetCompleteThemeSummary(Save()).CompleteCount, 1);
}

TEST_F(GameItemLogicTest, AFailedPresentationGoesToTheBackAndIsToldOnceARun) {
    using namespace PendingRewardProcessor;
    Earn({Cat, 2, 1002});
    const auto cats = GetPendingByType(Cat);
    MarkCompleted(cats[0]);
    EXPECT_FALSE(IsPending(cats[0]));
    // The second Restore must not queue the same entry twice, and a restored entry goes behind
    // those still waiting, so one failure cannot hold up the rest.
    Restore(cats[0]);
    Restore(cats[0]);
    EXPECT_THAT(GetPendingByType(Cat), ElementsAre(cats[1], cats[0]));

    EXPECT_TRUE(ShouldNotifyFailure(cats[0]));
    EXPECT_FALSE(ShouldNotifyFailure(cats[0]));
    // Which failures were already told is remembered per run; Dispose clears that memory, so the
    // same entry may be told again.
    GameLogic::Dispose();
    EXPECT_TRUE(ShouldNotifyFailure(cats[0]));
}

TEST_F(GameItemLogicTest, AFrameIsTakenOffWhenItsDaysOrItsPassRunOut) {
    bool hasPass = true;
    const ProfileCosmeticLogic cosmetics([&] { return hasPass; });
    const std::int64_t inAWeek = Clock::UtcNow().AddDays(7).ToUnixSeconds();
    ASSERT_TRUE(Earn({ProfileFrame, 7, 1}));
    // For a frame the amount is a number of days, so analytics reports one frame rather than 7.
    EXPECT_EQ(_analytics->Last<std::int64_t>("earn_virtual_currency", "value"), 1);
    Save().Profile().SetFrameId(1);
    // The last second before the end still counts as usable; the frame comes off at exactly seven
    // days.
    EXPECT_FALSE(cosmetics.PruneUnusableEquipped(Save(), inAWeek - 1));
    EXPECT_TRUE(cosmetics.PruneUnusableEquipped(Save(), inAWeek));

    Save().Profile().SetFrameId(2);
    // Frame 2 depends on the pass callback and not on a date, so it stays while hasPass is true,
    // and is replaced by frame 0 once that turns false.
    EXPECT_FALSE(cosmetics.PruneUnusableEquipped(Save(), 0));
    hasPass = false;
    EXPECT_TRUE(cosmetics.PruneUnusableEquipped(Save(), 0));
    EXPECT_EQ(Save().Profile().FrameId(), 0);
}

TEST_F(GameItemLogicTest, ItemsReadWellInText) {
    EXPECT_EQ(GameItemLogic::GetDisplayText({Coin, 1500}), "Coins 1,500");
    EXPECT_EQ(GameItemLogic::GetRichText({MoleBuilder, 2}), "Mole Builder x2");
    EXPECT_EQ((GameItem{Buff, 1, 1002}).ToString(), R"(<sprite="spr_buff_1002" index=0>)");
    // The colour tag marks a price the save cannot pay. With exactly 1500 coins the same price is
    // shown plain.
    EXPECT_EQ(GameItemLogic::GetPriceRichText(&Save(), {Coin, 1500}),
              R"(<sprite="spr_item_coin" index=0> <color=#FF4C4C>1.5k</color>)");
    Save().SetCoin(1500);
    EXPECT_EQ(GameItemLogic::GetPriceRichText(&Save(), {Coin, 1500}), R"(<sprite="spr_item_coin" index=0> 1.5k)");
    // Without a localized name the text falls back to a plain dump of the item, and the missing
    // key is logged.
    EXPECT_EQ(GameItemLogic::GetRichText({Feed, 1, 77}), "[GameItem] Type: Feed, Amount: 1, Index: 77");
    EXPECT_TRUE(TestLog::TakeError("Missing localization: Feed/77/Name"));
    EXPECT_TRUE(GameItemLogic::GetSprite(Cat, 1000));
}

TEST_F(GameItemLogicTest, APreviewNamesWhereAThingComesFrom) {
    const auto label = [](GameItemType owner, AcquisitionPath path) {
        // A path with no display becomes "none", so the unknown event 99 and the unsupported gift
        // path can be compared like ordinary labels; both also log an error.
        return AcquisitionPathLogic::TryBuildDisplay(owner, 1000, path)
            .value_or(AcquisitionPathDisplay{nullptr, "none"})
            .Label;
    };
    EXPECT_EQ(label(TileObject, {AcquisitionPathType::Shop}), "Sold in the shop");
    EXPECT_EQ(label(Cat, {AcquisitionPathType::Shop}), "Waiting for you in the shop");
    EXPECT_EQ(label(TileObject, {AcquisitionPathType::ArrowGame}), label(Cat, {AcquisitionPathType::ArrowGame}));
    EXPECT_EQ(label(Cat, {AcquisitionPathType::LiveOpsEvent, 3}), "Meet during Fish Merge");
    EXPECT_EQ(label(Cat, {AcquisitionPathType::LiveOpsEvent, 99}), "none");
    EXPECT_TRUE(TestLog::TakeError("LiveOpsEvent:99"));
    EXPECT_EQ(label(TileObject, {AcquisitionPathType::GlobalOpenGift}), "none");
    EXPECT_TRUE(TestLog::TakeError("GlobalOpenGift"));
}

TEST_F(GameItemLogicTest, AThemeHasBoundsAndOneStandingPackage) {
    // A footprint of (0, 0) has to count as one cell: 1001 stands at (3, 2), so the bounds reach 3
    // + 1 = 4 and 2 + 1 = 3.
    const auto footprint = [](int id, bool) { return id == 1000 ? Vec2Int(2, 1) : Vec2Int(0, 0); };
    EXPECT_EQ(CodexLogic::CalculateThemeCellBounds(GameDataContainer::GetThemeMembers(1), footprint),
              (ThemeCellBounds{0, 0, 4, 3}));
    const ShopProductData* package = ThemePackageShopLogic::TryFindPurchasableThemePackage(1);
    ASSERT_TRUE(package);
    // Product 30 has a lower index but the Period scope, so it is passed over. 35 wins over 40
    // although 40 is listed first.
    EXPECT_EQ(package->Index, 35);
    // The theme has three member rows but two distinct objects, and the distinct ones are counted.
    EXPECT_EQ(ThemePackageShopLogic::TryGetThemeMemberCount(*package), 2);
}

}  // namespace
}  // namespace qm
