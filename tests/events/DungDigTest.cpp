/*
 * Plays the digging event by its rules, without a scene. Piece layouts are generated from a seed
 * and a stage, so fixed results are compared first, and then every scheduled period is tried. The
 * last test digs the first stage by hand and buys the rest with tokens.
 */
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/DungDigData.h"
#include "events/dungdig/DungDigEventLogic.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

class DungDig : public RulesTest {
protected:
    DungDig() {
        // Frame and Dig are declared below but are already set when this body runs. The clock goes
        // to the start of an ended period, so the schedule must hold one for this event.
        const auto* period = Frame.GetLatestEndedPeriodForEvent(Dig.EventIndex, Clock::UtcNow());
        Clock::SetUtcNow(period->StartDateUtc);
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    DungDigEventLogic& Dig = GameLogic::DungDig();
};

TEST_F(DungDig, LayoutsNeverChange) {
    // The piece list mixes separators, a space and a non-number: it must read as 2, 3, 4, with the
    // x skipped.
    const DungDigStageData stage{.Stage = 2, .GridWidth = 9, .GridHeight = 7, .PoopIndicesRaw = "2| 3,x,4"};
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {14, 0, 6}}, {2, {41, 38, 48}}, {2'000'000'000, {51, 40, 56}}};
    for (const auto& [seed, expected] : cases) {
        const auto layout = DungDigStageLayout::Generate(seed, stage, GameDataContainer::DungDigPoopsByIndex());
        std::vector<int> origins;
        for (const auto& piece : layout->Placements) origins.push_back(piece.CellIndices[0]);
        EXPECT_EQ(origins, expected);
        EXPECT_EQ(layout->Placements[1].PoopDataIndex, 3);
    }
    // With no grid size given the piece finds no place, and Generate returns empty after its last
    // attempt.
    EXPECT_FALSE(DungDigStageLayout::Generate(1, {.PoopIndicesRaw = "4"}, GameDataContainer::DungDigPoopsByIndex()));
    EXPECT_TRUE(TestLog::TakeError("after 32 attempts"));
}

TEST_F(DungDig, EveryShippedPeriodAndStagePlacesItsPieces) {
    for (const auto& [index, period] : GameDataContainer::LiveOpsEventPeriodsByIndex()) {
        if (period.LiveOpsEventIndex != Dig.EventIndex) continue;
        for (int stage = 1; stage <= Dig.GetMaxStage(); ++stage) ASSERT_TRUE(Dig.GetStageLayout(period.Seed(), stage));
    }
}

TEST_F(DungDig, CanBeDugAndThenBoughtToItsEnd) {
    using enum DungDigDigResult;
    EXPECT_EQ(Dig.TryDig(0), Failed);
    // Four tokens pay for two digs on each of two pieces. The repeated dig fails without costing a
    // token, and reloading in between shows that dug cells are saved.
    Frame.AddToken(Dig.EventIndex, 4);
    for (const auto& piece : Dig.GetStageLayout(1)->Placements) {
        EXPECT_EQ(Dig.TryDig(piece.CellIndices[0]), DugPoopCell);
        LoadSave(Save().Serialize());
        EXPECT_EQ(Dig.TryDig(piece.CellIndices[0]), Failed);
        EXPECT_EQ(Dig.TryDig(piece.CellIndices[1]), PoopRevealed);
    }
    EXPECT_EQ(Dig.GetCurrentStage(), 2);

    // The price covers the cells of the later stages as well, so one token short refuses the
    // purchase, and the full sum carries the loop to the last stage.
    Frame.AddToken(Dig.EventIndex, Dig.GetRemainingCellsFromCurrent() - 1);
    EXPECT_FALSE(Dig.CanClearRemaining());
    Frame.AddToken(Dig.EventIndex, 1);
    while (Dig.CanClearRemaining()) ASSERT_TRUE(Dig.TryCompleteCurrentStageByFill());
    EXPECT_EQ(Dig.GetCurrentStage(), Dig.GetMaxStage());
    EXPECT_TRUE(Frame.GetLiveOpsSaveDataForEvent(Dig.EventIndex)->IsEventCompleted);
}

}  // namespace
}  // namespace qm
