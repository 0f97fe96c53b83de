/*
 * Checks the season pass: experience climbs a three-level track, the surplus goes into a gem bank,
 * and an ended period leaves a record of what it still owes. SyncSeasonOnEntry has to run before
 * experience counts towards a period, and again after the clock enters the next one. That second
 * sync starts a fresh record and keeps the old one as pending until its bank and levels are
 * settled. Buffs are covered too, because the season's buff ends with the period.
 */
#include <gmock/gmock.h>

#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using enum GameItemType;

class SeasonPassLogicTest : public RulesTest {
protected:
    // Both periods belong to season 1, so tests can tell a period from a season. The levels need
    // 10, 20 and 30 experience, which puts them at totals of 10, 30 and 60.
    SeasonPassLogicTest()
        : RulesTest({
              {"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nSeasonPass,LevelReached,5"},
              {"data_season",
               "Index,CoreColor,BonusBankExpPerConversion,BonusBankGemPerConversion,BonusBankMaxGem\n1,#FFFFFF,10,5,"
               "50"},
              {"data_season_period",
               "Index,SeasonIndex,StartDate,EndDate\n1,1,2026-06-01 00:00,2026-07-01 00:00\n2,1,2026-07-01 "
               "00:00,2026-08-01 00:00"},
              {"data_season_reward",
               "SeasonIndex,Level,RequireExp,FreeRewardType,FreeRewardAmount,PaidRewardType,PaidRewardAmount\n"
               "1,1,10,Coin,1,Paint,1\n1,2,20,Coin,2,Paint,2\n1,3,30,Coin,3,Paint,3"},
              {"data_buff", "Index,SourceType,Param0\n1002,SeasonPass,2.5\n1003,Player,0.1"},
          }) {
        // The level comes first, because the pass opens at level 5 and the sync needs it open.
        Save().SetLevel(5);
        Pass().SyncSeasonOnEntry();
    }

    static SeasonPassLogic& Pass() { return GameLogic::SeasonPass(); }
    // Thirty days must lead from the June period into the July one, so this relies on the clock
    // starting in June. A failed ASSERT here leaves this helper, but the calling test goes on.
    static void EnterNextPeriod() {
        Clock::Advance(TimeSpan::FromDays(30));
        ASSERT_TRUE(Pass().SyncSeasonOnEntry());
    }
};

TEST_F(SeasonPassLogicTest, ExperienceClimbsTheTrackAndThenFillsTheBank) {
    for (const auto& [exp, level] : {std::pair(9, 0), {10, 1}, {29, 1}, {30, 2}, {60, 3}, {999, 3}}) {
        EXPECT_EQ(Pass().GetCurrentLevel(exp), level) << exp;
    }
    // The bank turns each full 10 experience above 60 into 5 gems. A total of 75 gives 5, and 99
    // gives three conversions, or 15. The huge gain must not wrap, and the bank stops at 50.
    for (const auto& [gain, banked] : {std::pair(60, 0), {15, 5}, {24, 15}, {2'147'483'647, 50}}) {
        EXPECT_TRUE(GameLogic::Reward().EarnGameItem({SeasonExp, gain}, GameItemSource::ArrowLevelClear));
        EXPECT_EQ(Pass().GetBonusBankInfo().Gems, banked) << gain;
    }
    EXPECT_TRUE(Pass().IsBonusBankFull());
}

TEST_F(SeasonPassLogicTest, ALevelIsClaimedOnceOnEachOpenTrack) {
    Pass().AddExp(10);
    // Level 2 has not been reached, and the paid track stays shut until the pass is activated;
    // neither refusal uses up the later claim.
    EXPECT_EQ(Pass().ClaimFreeReward(2), std::nullopt);
    EXPECT_EQ(Pass().ClaimPaidReward(1), std::nullopt);
    EXPECT_TRUE(Pass().ActivatePaidPass());
    EXPECT_EQ(Pass().ClaimFreeReward(1), (GameItem{Coin, 1}));
    EXPECT_EQ(Pass().ClaimPaidReward(1), (GameItem{Paint, 1}));
    EXPECT_FALSE(Pass().ClaimFreeReward(1) || Pass().ClaimPaidReward(1));
}

TEST_F(SeasonPassLogicTest, GemsBuyTheRestOfALevel) {
    Pass().AddExp(35);
    Save().Currency().SetFreeGem(24);
    // At 35 experience, 25 are missing to reach 60, and one gem buys one point. So 24 gems are
    // refused, 30 leave 5, and the top level has nothing further to sell.
    EXPECT_FALSE(Pass().TryUnlockNextLevelWithGem());
    Save().Currency().SetFreeGem(30);
    EXPECT_TRUE(Pass().TryUnlockNextLevelWithGem());
    EXPECT_EQ(Save().Gem(), 5);
    EXPECT_EQ(Pass().GetActiveSeasonSaveData()->Exp, 60);
    EXPECT_FALSE(Pass().CanUnlockNextLevel());
}

TEST_F(SeasonPassLogicTest, AnEndedPeriodStillPaysWhatWasNotClaimed) {
    Pass().AddExp(75);
    Pass().ActivatePaidPass();
    // These two claims return the reward to the caller without crediting it, which is why the 2
    // coins and 1 paint are absent from the totals below.
    Pass().ClaimFreeReward(2);
    Pass().ClaimPaidReward(1);
    EnterNextPeriod();
    EXPECT_EQ(Pass().GetActiveSeasonSaveData()->Exp, 0);

    // 75 is 15 above the track, so the bank holds one conversion of 5 gems. The missed rewards are
    // free levels 1 and 3 and paid levels 2 and 3, and repeated claims add nothing.
    EXPECT_EQ(Pass().ClaimBonusBank(), 5);
    EXPECT_EQ(Pass().ClaimBonusBank(), 0);
    Pass().ClaimMissedRewards();
    Pass().ClaimMissedRewards();
    EXPECT_THAT((std::array{Save().Gem(), Save().Coin(), Save().Currency().Paint()}), ElementsAre(5, 1 + 3, 2 + 3));
}

TEST_F(SeasonPassLogicTest, LevelsClaimedBeforeTheBankLeaveTheBankToBePaidOnce) {
    Pass().AddExp(75);
    Pass().ActivatePaidPass();
    EnterNextPeriod();
    Pass().ClaimMissedRewards();
    Pass().ClaimMissedRewards();
    EXPECT_FALSE(Pass().HasPendingMissedRewardsClaim());
    // The levels are settled but the bank is not, so this removal must keep the record. After the
    // bank is paid, the same call deletes it.
    Pass().RemovePendingBonusBank();
    ASSERT_TRUE(Pass().HasPendingBonusBankClaim());
    EXPECT_EQ(Pass().ClaimBonusBank(), 5);
    Pass().RemovePendingBonusBank();
    EXPECT_FALSE(Save().Season().FindPendingBonusBank());
    EXPECT_THAT((std::array{Save().Gem(), Save().Coin(), Save().Currency().Paint()}), ElementsAre(5, 1 + 2 + 3, 6));
}

TEST_F(SeasonPassLogicTest, WithoutThePaidPassOnlyTheFreeTrackIsOwed) {
    Pass().AddExp(75);
    Pass().ClaimFreeReward(1);
    EnterNextPeriod();
    // The bank pays nothing without the paid pass, though 75 experience would fill it with 5 gems.
    EXPECT_EQ(Pass().ClaimBonusBank(), 0);
    EXPECT_THAT(Pass().GetMissedRewards(*Save().Season().FindPendingBonusBank()),
                ElementsAre(GameItem{Coin, 2}, GameItem{Coin, 3}));
    // Below level 5 the pass is closed again, which hides the old claim and refuses new
    // experience.
    Save().SetLevel(4);
    EXPECT_FALSE(Pass().HasPendingMissedRewardsClaim() || Pass().AddExp(1));
}

TEST_F(SeasonPassLogicTest, ARecordOfTheSameSeasonsEarlierPeriodIsNotTheActiveOne) {
    Pass().AddExp(10);
    Clock::Advance(TimeSpan::FromDays(30));
    // No sync has run yet, so the saved record is still that of the June period. It has the same
    // season index, so matching by season alone would let July's experience flow into it.
    EXPECT_EQ(Pass().GetActiveSeasonSaveData(), nullptr);
    EXPECT_FALSE(Pass().AddExp(25) || Pass().CanClaimFreeReward(1) || Pass().CanUnlockNextLevel());

    ASSERT_TRUE(Pass().SyncSeasonOnEntry());
    EXPECT_EQ(Pass().GetActiveSeasonSaveData()->Exp, 0);
    EXPECT_EQ(Save().Season().FindPendingBonusBank()->MaxLevel, 1);
}

TEST_F(SeasonPassLogicTest, APeriodIsForgottenOnlyOnceItOwesNothing) {
    Pass().AddExp(10);
    EnterNextPeriod();
    Pass().RemovePendingBonusBank();
    ASSERT_TRUE(Pass().HasPendingMissedRewardsClaim());
    // With MaxLevel at 0 no level reward is owed any more, so the record may go.
    Save().Season().FindPendingBonusBank()->MaxLevel = 0;
    Pass().RemovePendingBonusBank();
    EXPECT_FALSE(Save().Season().FindPendingBonusBank());
}

TEST_F(SeasonPassLogicTest, ABuffIsGrantedOnceAndEndsWithThePeriod) {
    BuffLogic& buffs = GameLogic::Buff();
    std::vector<int> granted;
    const Subscription watch = buffs.OnBuffGranted.Watch([&](int index) { granted.push_back(index); });
    // The repeated 1002 is granted once, 1003 has another source type, and 77 has no row, so one
    // notice is sent.
    for (const int index : {1002, 1002, 1003, 77}) buffs.Grant(index);
    EXPECT_THAT(granted, ElementsAre(1002));
    EXPECT_EQ(buffs.ApplyLevelClearCoinBonus(5), 7);
    EnterNextPeriod();
    EXPECT_EQ(buffs.ApplyLevelClearCoinBonus(5), 5);
}

TEST(BuffFormulas, RoundAsTheyPromise) {
    // The bonus is rounded before it is added, with halves going to the even number: 3.5 becomes 4
    // and gives 9, while the 2.5 in the test above becomes 2 and gives 7. Negative or oversized
    // bonuses are ignored.
    EXPECT_EQ(BuffLogic::CalculateLevelClearCoinBonus(5, 3.5f), 9);
    EXPECT_EQ(BuffLogic::CalculateLevelClearCoinBonus(5, -1), 5);
    EXPECT_EQ(BuffLogic::CalculateLevelClearCoinBonus(5, 1e20f), 5);
    // 0.1f is slightly more than 0.1 and 0.7f slightly less than 0.7, so rounding the exact
    // products up or down would give 34 or 16 in one of these cases.
    EXPECT_EQ(BuffLogic::CalculatePeddlerResellBonus(30, 0.1f), 33);
    EXPECT_EQ(BuffLogic::CalculatePeddlerResellBonus(10, 0.7f), 17);
    EXPECT_EQ(BuffLogic::CalculatePeddlerResellBonus(30, -1), 30);
    EXPECT_EQ(BuffLogic::CalculateMoleUpgradeTimeReduction(100, 0.3f), 70);
    // A full reduction still leaves a time of 1, not 0.
    EXPECT_EQ(BuffLogic::CalculateMoleUpgradeTimeReduction(100, 1), 1);
}

}  // namespace
}  // namespace qm
