#include <gmock/gmock.h>

#include "data/savedata/events/FishMergeSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "events/fishmerge/FishMergeEventLogic.h"
#include "events/fishmerge/windows/FishMergeBoard.h"
#include "events/fishmerge/windows/LiveOpsEventWindow_3.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "support/EventWindowTest.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// The Fish Merge of 26 June 2026 with its slot open, its guide already seen, and the window open over the main screen.
class FishMergeWindow : public EventWindowTest {
protected:
    FishMergeWindow() : EventWindowTest("2026-06-26T06:00:00Z", 3) {}

    /// Opens the window over a board with these fish, cell by cell.
    void OpenMerge(int tokens, std::initializer_list<std::pair<int, int>> fish = {}) {
        Frame.AddToken(Fish.EventIndex, tokens);
        for (const auto& [cell, level] : fish) Fish.SetCellForDebug(cell, level);
        Window = Open<LiveOpsEventWindow_3>(WindowIds::LiveOpsEvent3);
        ASSERT_TRUE(Window);
        Tick(2);
    }
    FishMergeBoard& Board() const { return *Window->Board(); }
    Vec2 CellPoint(int cell) const { return Board().GetCellRect(cell)->ScreenBounds().Center(); }
    /// Picks up the fish of one cell and carries it over another, leaving the finger down.
    void CarryOver(int from, int to) { Drag(CellPoint(from), CellPoint(to) - CellPoint(from)); }
    void DragFish(int from, int to) {
        CarryOver(from, to);
        Release();
    }
    std::shared_ptr<FishMergeSaveRecord> Progress() const {
        return Frame.FindProgress<FishMergeSaveRecord>(Fish.EventIndex);
    }
    /// The board shows exactly the saved fish, each in its cell.
    void ExpectBoardShowsSave() const {
        const auto progress = Progress();
        ASSERT_TRUE(progress);
        int shown = 0;
        for (int cell = 0; cell < FishMergeBoard::CellCount; ++cell) {
            const auto fish = Board().GetFishAt(cell);
            const int level = progress->GetCell(cell);
            EXPECT_EQ(fish ? fish->Level() : 0, level) << "cell " << cell;
            if (!fish) continue;
            ++shown;
            EXPECT_EQ(fish->CellIndex(), cell);
            EXPECT_EQ(fish->FishImage()->Sprite(), FishMergeBoard::ResolveFishSprite(level)) << "cell " << cell;
        }
        EXPECT_EQ(Named("FishRoot")->ChildCount(), shown);
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    FishMergeEventLogic& Fish = GameLogic::FishMerge();
    Handle<LiveOpsEventWindow_3> Window;
};

TEST_F(FishMergeWindow, LaysOutTheCellsBeforeTheFirstDragAndPlacesFishOnThem) {
    OpenMerge(0, {{0, 1}, {34, 3}});
    // Seven columns, the first cell at the top left.
    EXPECT_LT(CellPoint(0).x, CellPoint(6).x);
    EXPECT_FLOAT_EQ(CellPoint(0).y, CellPoint(6).y);
    EXPECT_FLOAT_EQ(CellPoint(0).x, CellPoint(7).x);
    EXPECT_GT(CellPoint(0).y, CellPoint(7).y);
    for (int cell = 0; cell < FishMergeBoard::CellCount; ++cell) {
        EXPECT_EQ(Board().FindCellAtScreenPoint(CellPoint(cell)), cell);
    }
    const auto fish = Board().GetFishAt(34);
    EXPECT_NEAR(glm::distance(fish->Rect().ScreenBounds().Center(), CellPoint(34)), 0, 0.5f);
    ExpectBoardShowsSave();

    // A fish the save lost goes; the others keep their items, where they stand.
    Progress()->SetCell(0, 0);
    Board().RebuildFromLogic(Fish.EventIndex);
    Tick();
    EXPECT_FALSE(Board().GetFishAt(0));
    EXPECT_EQ(Board().GetFishAt(34), fish);
    ExpectBoardShowsSave();
    // Out of the board, or no fish: nothing is made.
    EXPECT_FALSE(Board().EnsureFishAt(35, 1, true));
    EXPECT_FALSE(Board().EnsureFishAt(3, 0, true));
    EXPECT_FALSE(Board().TryStartMergeHint(34, 34, 10, 0.5f));
    ExpectBoardShowsSave();
}

TEST_F(FishMergeWindow, HighlightsOnlyATargetThatWouldMergeAndTurnsDropsIntoRequests) {
    OpenMerge(0, {{0, 2}, {1, 2}, {2, 4}, {10, 8}, {11, 8}});
    const auto dragged = Board().GetFishAt(0);
    CarryOver(0, 1);
    EXPECT_EQ(Board().HighlightedCell(), 1);
    EXPECT_FALSE(dragged->FishImage()->IsRaycastTarget());
    MoveTo(CellPoint(2));
    EXPECT_EQ(Board().HighlightedCell(), -1);
    MoveTo(CellPoint(1));
    Release();
    // The source fish is gone into the target.
    EXPECT_FALSE(dragged);
    EXPECT_EQ(Board().HighlightedCell(), -1);
    EXPECT_EQ(Fish.GetCell(0), 0);
    EXPECT_EQ(Fish.GetCell(1), 3);
    ExpectBoardShowsSave();

    // Two golden fish never merge: carried over each other they swap.
    CarryOver(10, 11);
    EXPECT_EQ(Board().HighlightedCell(), -1);
    Release();
    EXPECT_TRUE(Board().GetFishAt(11)->FishImage()->IsRaycastTarget());
    EXPECT_EQ(Fish.GetCell(10), 8);
    EXPECT_EQ(Fish.GetCell(11), 8);

    // Another kind swaps, an empty cell moves, and a drop off the board or on its own cell snaps back.
    DragFish(1, 2);
    RunFor(0.3f);
    EXPECT_EQ(Fish.GetCell(1), 4);
    EXPECT_EQ(Fish.GetCell(2), 3);
    DragFish(2, 20);
    RunFor(0.3f);
    EXPECT_EQ(Fish.GetCell(2), 0);
    EXPECT_EQ(Fish.GetCell(20), 3);
    Drag(CellPoint(20), Vec2(0, 2000));
    Release();
    Drag(CellPoint(20), Vec2(4, 4));
    Release();
    RunFor(0.3f);
    EXPECT_EQ(Fish.GetCell(20), 3);
    ExpectBoardShowsSave();
    const auto back = Board().GetFishAt(20);
    EXPECT_NEAR(glm::distance(back->Rect().ScreenBounds().Center(), CellPoint(20)), 0, 0.5f);
}

TEST_F(FishMergeWindow, AMergeRedrawnFromTheCellChangesEndsAsTheSameBoard) {
    OpenMerge(0, {{5, 3}, {6, 3}, {12, 1}});
    const auto survivor = Board().GetFishAt(6);
    DragFish(5, 6);
    RunFor(1);
    EXPECT_EQ(Board().GetFishAt(6), survivor);
    EXPECT_EQ(Fish.GetMaxLevelReached(), 4);
    EXPECT_EQ(Window->AquariumSkinName(), "1");
    ExpectBoardShowsSave();
}

TEST_F(FishMergeWindow, ANewFishFliesFromTheNetAndTheHintLeavesItsCellAlone) {
    OpenMerge(3, {{0, 1}});
    Tap(CenterOf("NetButton"));
    EXPECT_EQ(Fish.GetCell(1), 1);
    EXPECT_TRUE(Window->IsCellFlying(1));
    EXPECT_FALSE(Board().GetFishAt(1));
    // Idle long enough for a hint: the only pair has a fish in the air.
    Window->NotifyUserInteraction();
    RunFor(0.3f);
    EXPECT_FALSE(Board().GetFishAt(1));
    EXPECT_FALSE(Window->HasActiveHint());
    RunFor(0.2f);
    EXPECT_FALSE(Window->IsCellFlying(1));
    ASSERT_TRUE(Board().GetFishAt(1));
    RunFor(2.1f);
    EXPECT_TRUE(Window->HasActiveHint());
    // The two lean toward each other, and any change stops them where they belong.
    EXPECT_GT(Board().GetFishAt(0)->Rect().ScreenBounds().Center().x, CellPoint(0).x + 0.5f);
    Tap(CenterOf("NetButton"));
    EXPECT_FALSE(Window->HasActiveHint());
    RunFor(1);
    ExpectBoardShowsSave();
}

TEST_F(FishMergeWindow, AFlightOutlivesItsWindowWithoutTouchingIt) {
    OpenMerge(2);
    Tap(CenterOf("NetButton"));
    Window->ClosePopAsync().Forget();
    Tick();
    Window->Object().Destroy();
    RunFor(1);
    EXPECT_EQ(Fish.GetCell(0), 1);
    Window = Open<LiveOpsEventWindow_3>(WindowIds::LiveOpsEvent3);
    Tick(2);
    ExpectBoardShowsSave();
}

TEST_F(FishMergeWindow, HoldingTheNetCastsAfterHalfASecondThenEveryPointFifteenAndTheReleaseCastsNothing) {
    OpenMerge(40);
    Press(CenterOf("NetButton"));
    RunFor(0.45f);
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 40);
    RunFor(0.1f);
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 39);
    RunFor(0.3f);
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 37);
    Release();
    RunFor(1);
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 37);
    ExpectBoardShowsSave();
    // A tap still casts one.
    Tap(CenterOf("NetButton"));
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 36);
}

TEST_F(FishMergeWindow, AFullBoardOrNoNetTellsWhyOnATapButNotOnAHold) {
    OpenMerge(0);
    // Without a net, a hold says nothing and a tap points at the net.
    Press(CenterOf("NetButton"));
    RunFor(1);
    Release();
    RunFor(0.5f);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TooltipBubble));
    Tap(CenterOf("NetButton"));
    EXPECT_TRUE(RunUntil([&] { return UI().IsWindowInStack(WindowIds::TooltipBubble); }, 1));
    UI().PopIfTop(WindowIds::TooltipBubble, false).Forget();
    Settle();

    // With nets and no room, the tap shows the board-full message and spends nothing.
    Frame.AddToken(Fish.EventIndex, 5);
    for (int cell = 0; cell < FishMergeBoard::CellCount; ++cell)
        Fish.SetCellForDebug(cell, 1 + cell % 2 + cell / 7 % 2);
    Tap(CenterOf("NetButton"));
    EXPECT_TRUE(RunUntil([&] { return UI().IsAnyPassThroughOverlayVisible(); }, 1));
    EXPECT_EQ(Frame.GetTokenAmount(Fish.EventIndex), 5);
    ExpectBoardShowsSave();
}

TEST_F(FishMergeWindow, ReachingTheGoldenFishPaysFillsTheAquariumAndHidesTheNet) {
    OpenMerge(1, {{0, 7}, {1, 7}});
    EXPECT_EQ(Window->AquariumSkinName(), "4");
    DragFish(1, 0);
    RunFor(1);
    EXPECT_TRUE(Frame.GetLiveOpsSaveDataForEvent(Fish.EventIndex)->IsEventCompleted);
    EXPECT_FALSE(Named("NetButton")->IsActive());
    EXPECT_TRUE(Named("CompleteTxt")->IsActive());
    EXPECT_EQ(Window->GetAquariumFishCount(), 5);
    EXPECT_EQ(Window->AquariumSkinName(), "5");
    ExpectBoardShowsSave();
}

}  // namespace
}  // namespace qm
