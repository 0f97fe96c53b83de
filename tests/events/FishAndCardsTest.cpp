/*
 * Plays the fish-merging event and the card event to their ends on a one-week schedule, using the
 * logic alone. Tokens are handed out through the event frame, and then the tests make moves as a
 * player would, reloading the save midway. Watches count the rewards and finales, so a payment
 * made twice shows up.
 */
#include "data/savedata/events/CardShowProgress.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/fishmerge/FishMergeEventLogic.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using namespace LiveOpsEventIds;

const std::string Schedule =
    "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
    "1,3,1,2026-06-08 00:00,2026-06-15 00:00,\n"
    "2,4,2,2026-06-08 00:00,2026-06-15 00:00,\n";

class FishAndCards : public RulesTest {
protected:
    FishAndCards() : RulesTest({{"data_live_ops_event_period", Schedule}}) { Save().SetLevel(100000); }

    static LiveOpsEventLogic& Frame() { return GameLogic::LiveOpsEvent(); }
    static void Restart() { LoadSave(Save().Serialize()); }

    /// Turns cards from the left until the event is over.
    void PlayCardsToTheEnd() {
        Frame().AddToken(CardShow, 5000);
        int finales = 0;
        const auto watch = Cards.OnFinaleCleared.Watch([&] { ++finales; });
        for (int turn = 0; !Cards.IsEventCompleted(); ++turn) {
            const auto states = Cards.GetCardStates();
            // With no unrevealed card left the index is one past the end, the flip fails and the
            // assertion ends the loop, so a board that is stuck cannot hang the test.
            const auto card = std::ranges::find(states, CardShowCardState::Unrevealed) - states.begin();
            ASSERT_TRUE(Cards.FlipCard(static_cast<int>(card)))
                << Cards.DescribeFlipBlockReason(static_cast<int>(card));
            if (turn == 20) Restart();
        }
        EXPECT_EQ(finales, 1);
        EXPECT_EQ(Cards.GetCurrentStage(), Cards.GetMaxStage());
        // A completion honestly earned must not be taken for a spurious one and undone.
        EXPECT_FALSE(Cards.RepairSpuriousCompletion() || Cards.FlipCard(0));
    }

    FishMergeEventLogic& Fish = GameLogic::FishMerge();
    CardShowEventLogic& Cards = GameLogic::CardShow();
};

TEST_F(FishAndCards, FishMergeUpToTheLastRewardPayingEachSizeOnce) {
    std::vector<int> paid;
    const auto watch = Fish.OnLevelRewardGranted.Watch([&](int level, const GameItem&) { paid.push_back(level); });
    EXPECT_FALSE(Fish.SpawnFromNet());
    Frame().AddToken(FishMerge, 130);
    // Merging doubles the fish needed, so a fish of level 8 takes 2^7 = 128 casts.
    for (int cast = 0; cast < 128; ++cast) {
        // Each new fish is merged leftward as far as it goes, like a carry in binary counting.
        // After 51 casts, at the restart, the board holds levels 6, 5, 2 and 1, for 32 + 16 + 2 +
        // 1.
        for (int cell = Fish.SpawnFromNet().value(); Fish.TryMerge(cell, cell - 1);) --cell;
        if (cast == 50) Restart();
    }
    // Level 4 is made sixteen times but paid once.
    EXPECT_EQ(paid, (std::vector{4, 5, 6, 7, 8}));
    EXPECT_TRUE(Frame().GetLiveOpsSaveDataForEvent(FishMerge)->IsEventCompleted);
    EXPECT_FALSE(Fish.CanSpawnFromNet());
}

TEST_F(FishAndCards, FishRefuseImpossibleMovesAndHintAtNeighboursOnly) {
    for (const auto& [cell, level] : {std::pair(0, 8), {1, 8}, {6, 2}, {7, 2}}) Fish.SetCellForDebug(cell, level);
    // The two fish of level 8 are at the top and cannot merge. Cells 6 and 7 have consecutive
    // numbers but lie on different rows, as rows are seven wide; cell 13 is the true neighbour of
    // 6.
    EXPECT_FALSE(Fish.TryFindMergeableAdjacentPair());
    EXPECT_FALSE(Fish.TryMerge(0, 1) || Fish.TryMerge(0, 6) || Fish.TryMove(0, 1) || Fish.TryMove(0, 35) ||
                 Fish.TrySwap(0, 2));
    EXPECT_TRUE(Fish.TryMove(7, 13));
    EXPECT_EQ(Fish.TryFindMergeableAdjacentPair(), std::pair(6, 13));
}

TEST_F(FishAndCards, TheShippedCardShowCanBePlayedToItsEnd) {
    EXPECT_FALSE(Cards.FlipCard(0));
    EXPECT_EQ(Cards.DescribeFlipBlockReason(0), "마법봉(토큰) 없음");
    // The event is marked complete without having been played. The repair must notice this, log it
    // and leave the event playable.
    Frame().MarkEventCompleted(CardShow);
    EXPECT_TRUE(Cards.RepairSpuriousCompletion());
    EXPECT_TRUE(TestLog::TakeError("[CardShow]"));
    PlayCardsToTheEnd();
}

TEST_F(FishAndCards, ABoardCarriedIntoARicherStageIsDealtAgainWhenItRunsOut) {
    // Stage 1 needs 3 targets from boards of 2, so its second board is carried into stage 2 with
    // at most one left, while that stage needs 6. Unless a spent board is dealt again, the
    // play-through runs out of cards. The schedule is passed again along with the stage table.
    LoadTables(
        {{"data_live_ops_event_period", Schedule},
         {"data_liveops_cardshow_stage", "Stage,CardCount,BoardTargetCount,StageTargetCount\n1,4,2,3\n2,9,5,6\n"}});
    PlayCardsToTheEnd();
}

}  // namespace
}  // namespace qm
