/*
 * Checks the saved progress of the events: what it still owes the player when rewards went
 * unclaimed, and what a new period wipes. The fixture supplies small reward tables; a test sets up
 * progress by hand, asks CollectMissedRewards, and then marks rewards as claimed or collected to
 * see them leave the result.
 */
#include <limits>

#include <gmock/gmock.h>

#include "data/savedata/events/FishMergeSaveRecord.h"
#include "data/savedata/events/MissionBoardProgress.h"
#include "data/savedata/events/SummerPinballProgress.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum GameItemType;

// The expected rewards below are worked out from these rows. The milestones and shop items are out
// of order on purpose of the checks that depend on their sorted order.
class EventProgressTest : public SaveTest {
protected:
    EventProgressTest()
        : SaveTest({
              {"data_otter_clap_party_mission",
               "Index,Stage,SlotIndex,MissionType,TargetAmount\n"
               "11,1,2,LevelClear,1\n12,1,2,CatRescue,1\n13,1,1,LevelClear,1\n21,2,1,LevelClear,1"},
              {"data_otter_clap_party_stage",
               "Kind,Stage,RewardType,RewardAmount\nStage,1,Coin,1\nStage,2,Coin,2\nFinal,0,Gem,3"},
              {"data_otter_clap_party_bonus",
               "MissionType,TargetAmount,ClaimLimitPerCycle,RewardType,RewardAmount\nLevelClear,5,3,Paint,4"},
              {"data_fish_merge_level", "Level,RewardType,RewardAmount\n1,Coin,0\n4,Coin,4\n5,Coin,5\n6,Coin,6"},
              {"data_liveops_summer_pinball_milestone",
               "Threshold,RewardType,RewardAmount\n"
               "60,Gem,1\n10,Coin,1\n20,BeachBall,1\n25,SeasonToken,1\n30,CatSkin,1"},
              {"data_liveops_summer_pinball_shop",
               "ShopItemIndex,RewardType,RewardAmount,RewardIndex\n3,CatSkin,1,22\n1,Cat,1,5\n2,CatSkin,1,21"},
          }) {}
};

TEST_F(EventProgressTest, ANewPeriodKeepsOnlyTheOnboarding) {
    const auto record = Save().LiveOps().GetOrCreateLiveOpsSaveData(2, 5);
    *record = {2, 5, 9, true, true, true, std::make_shared<BearFishSaveRecord>()};
    EXPECT_EQ(Save().LiveOps().GetOrCreateLiveOpsSaveData(2, 5)->TokenAmount, 9);
    // The record is reset in place rather than replaced, so a pointer taken in the old period now
    // shows the new one.
    EXPECT_EQ(Save().LiveOps().GetOrCreateLiveOpsSaveData(2, 6), record);
    EXPECT_FALSE(record->Progress || record->TokenAmount || record->HasParticipated || record->IsEventCompleted);
    EXPECT_TRUE(record->HasCompletedOnboarding);
}

TEST_F(EventProgressTest, AMissionBoardOwesWhatItsVisibleMissionsReached) {
    OtterClapPartyProgress board;
    for (const int mission : {12, 13, 21}) board.GetOrCreateRecord(mission)->CurrentAmount = 1;
    // Stage 1 owes nothing yet: with no alternative chosen, its slot 2 shows mission 11, so the
    // progress on 12 does not count. Stage 2 needs only mission 21.
    EXPECT_THAT(board.CollectMissedRewards(), ElementsAre(GameItem{Coin, 2}));

    board.SetAlternativeSlotMissionIndex(1, 12);
    board.MarkStageClaimed(2);
    board.BonusProgressAmount = 5;
    // Choosing 12 completes stage 1, and with both stages complete the final reward is due too.
    // Stage 2 is claimed, and 5 of 5 bonus progress earns the paint.
    EXPECT_THAT(board.CollectMissedRewards(), ElementsAre(GameItem{Coin, 1}, GameItem{Gem, 3}, GameItem{Paint, 4}));
    board.BonusClaimedCountInCycle = 3;
    // Three claims reach the cycle's limit, so the bonus drops out.
    EXPECT_EQ(board.CollectMissedRewards().size(), 2u);

    board.MarkRewardsCollected();
    EXPECT_THAT(board.CollectMissedRewards(), IsEmpty());
}

TEST_F(EventProgressTest, FishMergeOwesEveryUnclaimedLevelReached) {
    FishMergeSaveRecord fish;
    fish.SetCell(2, 1, 5);
    // This cell is refused; otherwise level 6 would count as reached and be owed below.
    fish.SetCell(7, 0, 6);
    EXPECT_EQ(fish.GetCell(9), 5);
    fish.MarkLevelClaimed(4);
    EXPECT_THAT(fish.CollectMissedRewards(), ElementsAre(GameItem{Coin, 5}));
    fish.MaxLevelReached = std::numeric_limits<int>::max();
    // The result ends with the table's last level, however high the level reached, and level 1 is
    // left out because its amount is 0.
    EXPECT_THAT(fish.CollectMissedRewards(), ElementsAre(GameItem{Coin, 5}, GameItem{Coin, 6}));
}

TEST_F(EventProgressTest, MilestonesOweAllButTheEventsOwnCurrencies) {
    SummerPinballProgress pinball;
    pinball.CumulativeShots = 45;
    pinball.MarkMilestoneClaimed(10);
    pinball.MarkMilestoneClaimed(15);
    // Bits follow the thresholds in ascending order, so 10 is bit 0 although its row comes second.
    // 15 is no threshold and sets nothing.
    EXPECT_EQ(pinball.ClaimedMilestonesMask, 1);
    // At 45 shots, 60 is out of reach, 10 is claimed, and the ball and token are the event's own
    // currencies. The skin's row names no index, so one of the shop's skins is filled in.
    EXPECT_THAT(pinball.CollectMissedRewards(), ElementsAre(GameItem{CatSkin, 1, 21}));
    for (const auto& [count, skin] : {std::pair(1, 22), {2, 22}, {3, 21}, {-1, 22}}) {
        EXPECT_EQ(pinball.ResolveCostumeSkinIndex(count), skin) << count;
    }
    pinball.MarkRewardsCollected();
    // Collecting sets all five bits, even that of the unreached 60.
    EXPECT_EQ(pinball.ClaimedMilestonesMask, 0b11111);
}

TEST_F(EventProgressTest, APendingShotIsTakenOnce) {
    SummerPinballProgress pinball;
    pinball.AddPendingShot(pinball.IssueShotId(), 4);
    pinball.AddPendingShot(pinball.IssueShotId(), 0);
    // Ids start at 1, so this is the second shot. Its outlet 0 is a real result, distinct from the
    // nullopt of a shot already taken.
    EXPECT_EQ(pinball.TakePendingShot(2), 0);
    EXPECT_EQ(pinball.TakePendingShot(2), std::nullopt);
    EXPECT_EQ(pinball.TakeAllPendingShots().at(0).OutletIndex, 4);
    EXPECT_THAT(pinball.PendingShots, IsEmpty());
}

}  // namespace
}  // namespace qm
