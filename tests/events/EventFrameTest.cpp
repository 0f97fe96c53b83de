/*
 * Runs the shared event frame and the logics built on it through a schedule whose dates are fixed
 * here. Tests move the clock with Pass to cross the end of a period, the shop's closing and the
 * start of the next period, and call Restart to prove that state lives in the save. The two
 * mission boards share one play-through helper. Tokens, missed rewards, the daily bonus and the
 * win streak are then checked at their limits.
 */
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/LiveOpsMissedRewardLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/items/GameItemLogic.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using namespace LiveOpsEventIds;

/// The shipped boards on a schedule of our own, with every slot unlocked. The tests begin on 10 June.
class EventFrame : public RulesTest {
protected:
    // Events 1 and 2 have a second period a week after the first, for the tests of rollover. Just
    // the first period of event 1 keeps its shop open, two days past its end.
    EventFrame()
        : RulesTest({{"data_live_ops_event_period",
                      "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
                      "1,2,2,2026-06-08 00:00,2026-06-15 00:00,\n"
                      "2,2,2,2026-06-22 00:00,2026-06-29 00:00,\n"
                      "3,6,3,2026-06-08 00:00,2026-06-15 00:00,\n"
                      "4,1,1,2026-06-08 00:00,2026-06-15 00:00,2026-06-17 00:00\n"
                      "5,1,1,2026-06-22 00:00,2026-06-29 00:00,\n"}}) {
        Save().SetLevel(100000);
    }

    static LiveOpsEventLogic& Frame() { return GameLogic::LiveOpsEvent(); }
    static void Pass(double days) { Clock::Advance(TimeSpan::FromDays(days)); }
    // Writes the save out and reads it back, so progress that was not stored is lost here.
    void Restart() { LoadSave(Save().Serialize()); }

    // A template, because the two boards are separate types that offer the same calls.
    template <class Board>
    void PlayToTheEnd(Board& board) {
        const auto analytics = RecordedAnalytics::Install();
        for (int stage = 1; stage <= board.GetMaxStage(); ++stage) {
            ASSERT_EQ(board.GetCurrentStage(), stage);
            for (const auto* mission : board.GetMissions(stage))
                board.AddProgress(mission->MissionType, mission->TargetAmount);
            // Restarting between progress and claim makes the claims depend on saved progress.
            // Until the current stage is claimed, neither the final reward nor the next stage's
            // missions may be.
            Restart();
            EXPECT_FALSE(board.CanClaimFinalReward());
            for (const auto* mission : board.GetMissions(stage + 1))
                EXPECT_FALSE(board.CanClaimMission(mission->Index));
            for (const auto* mission : board.GetMissions(stage))
                EXPECT_TRUE(board.TryClaimMissionReward(mission->Index));
        }
        EXPECT_TRUE(board.TryClaimFinalReward());
        EXPECT_FALSE(board.TryClaimFinalReward());
        // The last stage reached is reported as one past the highest, which marks the end of the
        // board.
        EXPECT_EQ(analytics->Last<int>("liveops_stage_reach", "stage"), board.GetMaxStage() + 1);
    }
};

TEST_F(EventFrame, TokensLastThroughTheShopAndGoWithTheNextPeriod) {
    const GameItem tokens{GameItemType::LiveOpsToken, 5, DungDig};
    EXPECT_TRUE(GameLogic::Reward().EarnGameItem(tokens, GameItemSource::ArrowLevelClear));
    EXPECT_FALSE(Frame().SpendToken(DungDig, 6));

    // It is now 16 June: the period is over but the shop is open until the 17th. Level clears no
    // longer pay tokens, purchases still do, and spending works: 5 + 5 - 5 leaves 5.
    Pass(6);
    EXPECT_TRUE(Frame().IsShopOpenForEvent(DungDig, Clock::UtcNow()));
    EXPECT_FALSE(GameLogic::Reward().EarnGameItem(tokens, GameItemSource::ArrowLevelClear));
    EXPECT_TRUE(GameLogic::Reward().EarnGameItem(tokens, GameItemSource::IapPurchase));
    EXPECT_TRUE(GameLogic::Reward().SpendGameItem(tokens, GameItemSource::LiveOpsPlay));

    // On 23 June the next period runs. The old 5 tokens can still be read until the first write of
    // the new period, which drops them: adding 1 gives 1, not 6.
    Pass(7);
    EXPECT_TRUE(Frame().HasPeriodRolledOver(DungDig, Clock::UtcNow()));
    EXPECT_EQ(Frame().GetTokenAmount(DungDig), 5);
    EXPECT_TRUE(Frame().AddToken(DungDig, 1));
    EXPECT_EQ(Frame().GetTokenAmount(DungDig), 1);

    // Completion empties the balance and refuses further tokens.
    Frame().MarkEventCompleted(DungDig);
    EXPECT_FALSE(Frame().AddToken(DungDig, 1));
    EXPECT_EQ(Frame().GetTokenAmount(DungDig), 0);
    LiveOpsEventLogic::DebugSetEventForceExpired(DungDig, true);
    // Two periods cover this date, and the one forced to expire is left out.
    EXPECT_EQ(Frame().GetActivePeriods(Clock::UtcNow()).size(), 1u);
}

TEST_F(EventFrame, BothShippedBoardsCanBePlayedToTheirEnd) {
    PlayToTheEnd(GameLogic::BearFish());
    PlayToTheEnd(GameLogic::OtterClapParty());
}

TEST_F(EventFrame, TheBonusFillsOnlyToItsTargetAndPaysItsLimitEachDay) {
    BearFishEventLogic& bear = GameLogic::BearFish();
    PlayToTheEnd(bear);
    const auto& bonus = *bear.GetBonusData();
    for (int day = 0; day < 2; ++day, Pass(1)) {
        int claims = 0;
        for (int i = 0; i < 9; ++i) {
            // The 3 above the target must be cut off. The nine attempts go on past the claim
            // limit, so the sum shows where payment stops.
            bear.AddProgress(bonus.MissionType, bonus.TargetAmount + 3);
            EXPECT_LE(bear.GetBonusProgressAmount(), bonus.TargetAmount);
            claims += bear.TryClaimBonusReward();
        }
        EXPECT_EQ(claims, bonus.ClaimLimitPerCycle);
        // The bonus comes back the next day, so the event is not finished even with the day's
        // claims used up.
        EXPECT_FALSE(bear.IsAllContentFinished(Clock::UtcNow()));
    }
}

TEST_F(EventFrame, TheOttersChoiceIsMadeOnceAndOnlyWhenTheSlotIsOpen) {
    OtterClapPartyEventLogic& otters = GameLogic::OtterClapParty();
    Save().SetLevel(1);
    otters.AddProgress(OtterClapPartyMissionType::LevelClear, 1);
    // Progress made while the slot is locked must not create a record, or the choice would be
    // fixed too early.
    EXPECT_FALSE(otters.GetProgressOrNull());

    Save().SetLevel(100000);
    // The first progress that counts fixes the alternative mission. A fresh resolution after the
    // tile is placed yields nothing, yet the board keeps the mission it chose.
    otters.AddProgress(OtterClapPartyMissionType::CatPlayAction, 1);
    PlaceTile(1000)->Level = 11;
    EXPECT_EQ(otters.ResolveAlternativeSlotTypeNow(), std::nullopt);
    EXPECT_EQ(otters.GetMissions(1).back()->MissionType, OtterClapPartyMissionType::TileObjectUpgrade);
    EXPECT_EQ(otters.GetCurrentAmount(13), 0) << "the mission that was not chosen";
}

TEST_F(EventFrame, AMissedCoinRewardDoesNotCloseTheBearsNewPeriod) {
    BearFishEventLogic& bear = GameLogic::BearFish();
    LiveOpsMissedRewardLogic& missed = GameLogic::LiveOpsMissedReward();
    Frame().MarkParticipated(BearFish);
    // Stage 1 is finished but left unclaimed. During its own period that does not count as missed.
    for (const auto* mission : bear.GetMissions(1)) bear.AddProgress(mission->MissionType, mission->TargetAmount);
    EXPECT_FALSE(missed.HasMissedRewards(Clock::UtcNow()));

    // On 23 June the second period is running. Claiming twice must pay once, and paying for the
    // old period must not mark anything as claimed or completed in the new one.
    Pass(13);
    const GameItem reward = bear.FindStage(1)->Reward();
    // The coin comparison below means nothing if the table gives another kind of reward, so stop
    // here in that case.
    ASSERT_EQ(reward.Type, GameItemType::Coin);
    const int coins = Save().Coin();
    missed.ClaimMissedRewards(Clock::UtcNow());
    missed.ClaimMissedRewards(Clock::UtcNow());

    EXPECT_EQ(Save().Coin(), coins + reward.Amount);
    EXPECT_EQ(Frame().GetLiveOpsSaveDataForEvent(BearFish)->PeriodIndex, 2);
    EXPECT_FALSE(Frame().GetLiveOpsSaveDataForEvent(BearFish)->IsEventCompleted);
    EXPECT_EQ(bear.GetProgressOrNull()->ClaimedStagesMask, 0);
}

TEST_F(EventFrame, AWinStreakEndsByWinningLosingOrRunningOutOfTime) {
    WinStreakLogic& streak = GameLogic::WinStreak();
    EXPECT_EQ(streak.GetState(Save()), WinStreakState::Idle);
    PlaceTile(2000);

    ASSERT_TRUE(streak.TryStart(Save()));
    // Seven clears fill the streak and the eighth is refused.
    for (int clear = 1; clear <= 8; ++clear) EXPECT_EQ(streak.TryIncrementStreak(Save()), clear <= 7);
    Restart();
    const int coins = Save().Coin();
    EXPECT_TRUE(streak.TryClaimReward(Save()));
    EXPECT_FALSE(streak.TryClaimReward(Save()));
    EXPECT_EQ(Save().Coin(), coins + 30);
    // A new streak is refused at 0.99 of a day and allowed once the day is full.
    Pass(0.99);
    EXPECT_FALSE(streak.TryStart(Save()));

    Pass(0.01);
    ASSERT_TRUE(streak.TryStart(Save()));
    streak.TryIncrementStreak(Save());
    streak.ResetStreak(Save());
    // The queue holds the values to show in order: up to 1, then back to 0 by the reset.
    EXPECT_EQ(streak.ConsumeAnimationQueue(Save()), (std::vector{1, 0}));
    EXPECT_EQ(Save().WinStreak().CurrentStreak, 0);

    Pass(1);
    ASSERT_TRUE(streak.TryStart(Save()));
    // A streak still open a day after its start has run out: the win no longer counts and the
    // state goes to cooldown.
    Pass(1);
    EXPECT_FALSE(streak.TryIncrementStreak(Save()));
    EXPECT_EQ(streak.GetState(Save()), WinStreakState::Cooldown);
}

}  // namespace
}  // namespace qm
