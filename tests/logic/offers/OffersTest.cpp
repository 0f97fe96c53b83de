/*
 * Checks the piggybank, which gains from earned coins, and the promotion slots, which open by
 * player level. Earn goes through the reward logic, so the piggybank is filled by the same call
 * that credits the coins. Promotion tests set the level, claim or start an offer, and then ask
 * what is visible at a time they pass in. A milestone's timer begins with OnMilestoneOfferStarted,
 * so that call comes before any question about remaining time.
 */
#include <gmock/gmock.h>
#include <limits>

#include "logic/items/GameItemLogic.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

class OffersTest : public RulesTest {
protected:
    // Both packages of a group have price 0, and the one with an SKU is the paid one. SortOrder
    // puts 33001 before 33000, against the order of their indexes.
    OffersTest()
        : RulesTest({
              {"data_feature_unlock",
               "UnlockFeature,ConditionType,ConditionValue\nPiggybank,LevelReached,5\n"
               "StarterPromotion,LevelReached,5\nLevelPromotion,LevelReached,5"},
              {"data_piggybank",
               "Stage,Target,Multiplier,ThresholdRatio,ShopIndex\n1,1000,2,0.3,32001\n2,50,3,1,32002"},
              {"data_shop",
               "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,PurchaseLimit,"
               "PromotionDurationHours\n"
               "33000,Package,2,starter,Coin,0,Paint,9,1,\n33001,Package,1,,Coin,0,Paint,1,1,\n"
               "33100,Package,1,,Coin,0,Paint,2,1,\n33101,Package,2,milestone,Coin,0,Paint,9,0,24"},
          }) {
        Save().SetCoin(0);
    }

    static void Earn(int coins) {
        GameLogic::Reward().EarnGameItem({GameItemType::Coin, coins}, GameItemSource::ArrowLevelClear);
    }

    // These initializers run after the RulesTest constructor and before this constructor's body,
    // so they rely on the base having set up the game logic.
    PiggybankLogic& Piggybank = GameLogic::Piggybank();
    PromotionLogic& Promotion = GameLogic::Promotion();
    const DateTime Now = Clock::UtcNow();
};

TEST_F(OffersTest, ThePiggybankFillsBesideEarnedCoinsUpToItsTarget) {
    std::vector<int> gains;
    const auto watch = Piggybank.OnAccumulatedGain.Watch([&](int gain) { gains.push_back(gain); });
    // Level 5 has not been reached, so these coins add nothing. Stage 1 then doubles what is
    // earned: 149 gives 298, just under the threshold of 0.3 x 1000 = 300, and one more coin gives
    // the 2 that reach it.
    Earn(7);
    Save().SetLevel(5);
    Earn(149);
    EXPECT_EQ(Piggybank.GetState(Save()), PiggybankState::Accumulating);
    Earn(1);
    EXPECT_EQ(Piggybank.GetState(Save()), PiggybankState::Purchasable);
    // Twice the largest int would overflow, yet the gain is cut to the 700 still free below the
    // target of 1000. A full piggybank sends no further notice.
    Earn(std::numeric_limits<int>::max());
    Earn(1);
    EXPECT_THAT(gains, testing::ElementsAre(298, 2, 700));
}

TEST_F(OffersTest, BuyingThePiggybankPaysOutAndAdvancesOnlyFromTheCurrentStage) {
    Save().SetLevel(5);
    // Each row holds the stage bought, the stage afterwards and the coins afterwards. Buying stage
    // 2 while on stage 1 still pays 10 + 2 x 10 = 30 but does not advance. On stage 2 the
    // multiplier is 3, giving 10 + 30 = 40, and as the last stage it stays current.
    const int purchases[][3] = {{2, 1, 30}, {1, 2, 30}, {2, 2, 40}};
    for (const auto& [bought, stageAfter, coinsAfter] : purchases) {
        Save().SetCoin(0);
        Earn(10);
        Piggybank.OnStagePurchased(Save(), Piggybank.TryGetStageByShopIndex(32000 + bought).value());
        EXPECT_EQ(Save().Coin(), coinsAfter);
        EXPECT_EQ(Save().Piggybank().CurrentStage, stageAfter);
        EXPECT_EQ(Piggybank.GetAccumulated(Save()), 0);
    }
}

TEST_F(OffersTest, StarterSlotsShowInOrderAndOnlyFreeOnesAreClaimed) {
    EXPECT_EQ(Promotion.GetSlotState(Save(), 33001), PromotionSlotState::Locked);
    Save().SetLevel(5);
    EXPECT_EQ(Promotion.TryGetNextVisibleSlot(Save(), PromotionGroupType::Starter), 33001);
    EXPECT_TRUE(Promotion.TryClaimFreeSlot(Save(), 33001));
    EXPECT_FALSE(Promotion.TryClaimFreeSlot(Save(), 33001));
    EXPECT_FALSE(Promotion.HasPendingStarterFreeOffer(Save()));
    EXPECT_EQ(Promotion.TryGetNextVisibleSlot(Save(), PromotionGroupType::Starter), 33000);

    // A slot with an SKU cannot be claimed for free. The logged text says that it is a paid slot,
    // and Paint stays at the 1 given by 33001.
    EXPECT_FALSE(Promotion.TryClaimFreeSlot(Save(), 33000));
    EXPECT_TRUE(TestLog::TakeError("유료 슬롯입니다"));
    EXPECT_EQ(Save().Currency().Paint(), 1);
}

TEST_F(OffersTest, TheFirstMilestoneIsFreeAndEachLaterOneIsOfferedOnceOnATimer) {
    Save().SetLevel(49);
    EXPECT_FALSE(Promotion.IsLevelEntryVisible(Save(), Now));
    Save().SetLevel(50);
    EXPECT_TRUE(Promotion.HasPendingMilestoneOffer(Save()));
    EXPECT_TRUE(Promotion.TryClaimFreeSlot(Save(), 33100));
    // The first milestone has no paid offer, so starting it leaves nothing to show.
    Promotion.OnMilestoneOfferStarted(Save(), Now);
    EXPECT_FALSE(Promotion.IsLevelEntryVisible(Save(), Now));

    Save().SetLevel(149);
    EXPECT_EQ(Promotion.TryGetNextVisibleSlot(Save(), PromotionGroupType::LevelMilestone), 33101);
    Promotion.OnMilestoneOfferStarted(Save(), Now);
    // The second start must not restart the timer. Half a second before the 24 hours end, the
    // remaining time is rounded up to 1; a restart would have left five hours more.
    Promotion.OnMilestoneOfferStarted(Save(), Now.AddHours(5));
    EXPECT_EQ(Promotion.GetPaidOfferRemainingSeconds(Save(), Now.AddHours(24).AddSeconds(-0.5)), 1);
    EXPECT_FALSE(Promotion.IsLevelEntryVisible(Save(), Now.AddHours(24)));

    Promotion.OnPaidMilestonePurchased(Save());
    // Now lies inside the 24 hours, so it is the purchase that hides the entry and not the timer.
    // Level 150 then brings a new milestone.
    EXPECT_FALSE(Promotion.IsLevelEntryVisible(Save(), Now));
    Save().SetLevel(150);
    EXPECT_TRUE(Promotion.HasPendingMilestoneOffer(Save()));
}

/// As shipped: the first milestone's free pack and no paid one.
class FreeMilestoneOnly : public RulesTest {
protected:
    FreeMilestoneOnly()
        : RulesTest({
              {"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nLevelPromotion,LevelReached,50"},
              {"data_shop",
               "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,PurchaseLimit\n"
               "33100,Package,1,,Coin,0,Paint,2,1"},
          }) {
        Save().SetLevel(50);
    }
};

TEST_F(FreeMilestoneOnly, ClaimingTheFreePackRecordsTheMilestoneWithoutAskingForAPaidOffer) {
    PromotionLogic& promotion = GameLogic::Promotion();
    ASSERT_TRUE(promotion.TryClaimFreeSlot(Save(), 33100));
    // With no paid row there is no duration to look up, so the start must log no error about it
    // and still record milestone 50, leaving nothing pending.
    promotion.OnMilestoneOfferStarted(Save(), Clock::UtcNow());
    EXPECT_FALSE(TestLog::TakeError("PromotionDurationHours"));
    EXPECT_EQ(Save().Promotion().OfferStartedMilestoneLevel, 50);
    EXPECT_FALSE(promotion.HasPendingMilestoneOffer(Save()));
    EXPECT_FALSE(promotion.IsLevelEntryVisible(Save(), Clock::UtcNow()));
}

}  // namespace
}  // namespace qm
