#include <gmock/gmock.h>

#include "data/savedata/events/DungDigSaveRecord.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/text/WorldLabel.h"
#include "engine/tween/Tween.h"
#include "events/dungdig/DungDigEventLogic.h"
#include "events/dungdig/scene/DungDigGridCell.h"
#include "events/dungdig/scene/DungDigSceneController.h"
#include "events/dungdig/windows/LiveOpsEventWindow_1.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "support/EventWindowTest.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// The Litter Dig of 20 October 2026 with its slot open, its guide already seen, and the window open over the main
/// screen.
class DungDigWindow : public EventWindowTest {
protected:
    DungDigWindow() : EventWindowTest("2026-10-20T12:00:00Z", 1) {}

    void OpenDig(int tokens) {
        Frame.AddToken(Dig.EventIndex, tokens);
        Window = Open<LiveOpsEventWindow_1>(WindowIds::LiveOpsEvent1);
        ASSERT_TRUE(Window);
        ASSERT_TRUE(RunUntil([&] { return Window->SceneController() && Board(); }));
        Tick();
    }
    Handle<DungDigBoard> Board() const { return Window->SceneController()->CurrentBoard(); }
    /// The screen point of a cell of the board shown, through the board's camera.
    Vec2 CellPoint(int cellIndex) const {
        const Vec2 world(Board()->SpawnedCell(cellIndex)->Object().Position());
        return Window->SceneController()->AnchorCamera()->WorldToScreenPoint(world);
    }
    void TapCell(int cellIndex) { Tap(CellPoint(cellIndex)); }
    const DungDigStageLayout& Layout() const { return *Board()->Layout(); }
    /// Every cell of the shown stage, by real taps, until the stage is cleared.
    void DigWholeStage() {
        const int stage = Dig.GetCurrentStage();
        for (int cell = 0; cell < Layout().TotalCells() && Dig.GetCurrentStage() == stage; ++cell) TapCell(cell);
    }
    std::shared_ptr<DungDigSaveRecord> Progress() const {
        return Frame.FindProgress<DungDigSaveRecord>(Dig.EventIndex);
    }
    int FlyingCount() const { return Named("FlyingRoot")->ChildCount(); }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    DungDigEventLogic& Dig = GameLogic::DungDig();
    Handle<LiveOpsEventWindow_1> Window;
};

TEST_F(DungDigWindow, BuildsTheBoardOfAHalfDugStageAsSaved) {
    OpenDig(30);
    const DungDigPoopPlacement first = Layout().Placements[0];
    for (const int cell : first.CellIndices) TapCell(cell);
    RunFor(3);
    Window->ClosePopAsync().Forget();
    Settle();
    EXPECT_FALSE(Scenes::Find(LiveOpsEventWindow_1::SceneName) &&
                 Scenes::Find(LiveOpsEventWindow_1::SceneName)->IsLoaded());

    OpenDig(0);
    // The found piece has left its slot empty; the others lie at the centre of their cells, row 0 lowest.
    EXPECT_FALSE(Board()->SpawnedPoop(first.Serial));
    for (const DungDigPoopPlacement& piece : Layout().Placements) {
        if (piece.Serial == first.Serial) continue;
        const Vec3 low =
            Board()->GetCellLocalCenter(piece.OriginX, piece.OriginY, Layout().GridWidth, Layout().GridHeight);
        const Vec3 high = Board()->GetCellLocalCenter(piece.OriginX + piece.Width - 1, piece.OriginY + piece.Height - 1,
                                                      Layout().GridWidth, Layout().GridHeight);
        EXPECT_EQ(Board()->SpawnedPoop(piece.Serial)->Object().LocalPosition(), (low + high) * 0.5f);
    }
    EXPECT_LT(Board()->SpawnedCell(0)->Object().Position().y,
              Board()->SpawnedCell(Layout().GridWidth)->Object().Position().y);
    for (int cell = 0; cell < Layout().TotalCells(); ++cell) {
        EXPECT_EQ(Board()->SpawnedCell(cell)->IsDug(), std::ranges::count(first.CellIndices, cell) == 1) << cell;
    }
    ASSERT_EQ(Window->Silhouettes().size(), Layout().Placements.size());
    EXPECT_EQ(Window->Silhouettes()[first.Serial]->Color(), Colors::White);
    EXPECT_NE(Window->Silhouettes()[1 - first.Serial]->Color(), Colors::White);
}

TEST_F(DungDigWindow, TakesTapsOnlyOnCoveredSandClearOfTheInterface) {
    OpenDig(5);
    TapCell(0);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4);
    TapCell(0);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4);

    // A window over the sand keeps the tap, even one that closes as the finger lifts.
    const auto cover = Make(R"(<Object layer="UI"><Canvas/><Image name="Cover" anchor="stretch"/></Object>)");
    Tick();
    TapCell(1);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4);
    Press(CellPoint(1));
    cover->Destroy();
    Tick();
    Release();
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4);

    Board()->SetInteractable(false);
    TapCell(1);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4);
    Board()->SetInteractable(true);
    TapCell(1);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 3);
}

// The sand that a card uncovers, as any place, takes no tap until it has stood a quarter second; then a tap digs.
TEST_F(DungDigWindow, SandThatACardUncoversTakesNoTapForAMoment) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    OpenDig(5);
    Open("Card");
    Await(UI().Pop());
    for (const int cell : {0, 1}) {
        TapNow(CellPoint(cell));
        RunFor(0.05f);
    }
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 5);
    TapCell(3);
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 4) << "once the sand has stood";
}

TEST_F(DungDigWindow, ShakesTheCountRedAndBackWhenScoopsRunOut) {
    OpenDig(0);
    const auto label = Board()->Object().GetComponentInChildren<WorldLabel>(Inactive::Include);
    const Color resting = label->Color();
    TapCell(0);
    RunFor(0.1f);
    EXPECT_NE(label->Color(), resting);
    TapCell(1);
    RunFor(1);
    EXPECT_EQ(label->Color(), resting);
    EXPECT_FALSE(Board()->SpawnedCell(0)->IsDug());
}

TEST_F(DungDigWindow, ClearsAStageAfterItsLastFlightAndSlidesTheNextBoardIn) {
    OpenDig(40);
    const int coins = Save().Currency().Coin();
    DigWholeStage();
    // The last piece's flight was started before the stage clear gathered it, and the next board waits for it.
    ASSERT_TRUE(RunUntil([&] { return FlyingCount() > 0; }, 2));
    ASSERT_TRUE(
        RunUntil([&] { return Board() && Board()->Stage() == 2 && !Window->SceneController()->PendingBoard(); }, 6));
    RunFor(0.5f);
    EXPECT_EQ(FlyingCount(), 0);
    EXPECT_EQ(Save().Currency().Coin(), coins + 3);
    EXPECT_EQ(Window->Silhouettes().size(), Layout().Placements.size());
    EXPECT_TRUE(Window->RewardCells().front());
    EXPECT_TRUE(Named("PoopRoot")->GetComponent<LayoutGroup>()->IsEnabled());
}

TEST_F(DungDigWindow, HidingMidFlightOrMidSweepLeavesNothingBehind) {
    OpenDig(40);
    DigWholeStage();
    ASSERT_TRUE(RunUntil([&] { return FlyingCount() > 0; }, 2));
    Window->ClosePopAsync().Forget();
    Settle();
    EXPECT_EQ(FlyingCount(), 0);
    EXPECT_TRUE(Named("PoopRoot")->GetComponent<LayoutGroup>()->IsEnabled());

    // The sweep: the shovel goes with the silhouettes that it carries, and the row takes its layout back.
    OpenDig(0);
    DigWholeStage();
    ASSERT_TRUE(
        RunUntil([&] { return FlyingCount() > 0 && !Named("PoopRoot")->GetComponent<LayoutGroup>()->IsEnabled(); }, 6));
    Window->ClosePopAsync().Forget();
    Settle();
    EXPECT_EQ(FlyingCount(), 0);
    EXPECT_TRUE(Named("PoopRoot")->GetComponent<LayoutGroup>()->IsEnabled());
    EXPECT_TRUE(Get<UIRect>("PoopRoot")->FitsContent(AxisX));
}

TEST_F(DungDigWindow, DigsItAllOnlyForTheScoopsOfEveryCellLeft) {
    OpenDig(0);
    Frame.AddToken(Dig.EventIndex, Dig.GetRemainingCellsFromCurrent() - 1);
    EXPECT_FALSE(Named("ClearAllButton")->IsActiveSelf());
    Frame.AddToken(Dig.EventIndex, 1);
    ASSERT_TRUE(Named("ClearAllButton")->IsActiveSelf());
    Window->HandleClearAllClicked();
    EXPECT_FALSE(Window->IsInteractable());
    ASSERT_TRUE(RunUntil([&] { return Frame.GetLiveOpsSaveDataForEvent(Dig.EventIndex)->IsEventCompleted; }, 60));
    ASSERT_TRUE(RunUntil([&] { return Named("PristineTxt")->IsActiveSelf(); }, 10));
    EXPECT_TRUE(Window->IsInteractable());
    EXPECT_TRUE(Named("CompleteTxt")->IsActiveSelf());
    EXPECT_FALSE(Named("ClearAllButton")->IsActiveSelf());
    EXPECT_EQ(Frame.GetTokenAmount(Dig.EventIndex), 0);
    for (int stage = 1; stage <= Dig.GetMaxStage(); ++stage) EXPECT_TRUE(Progress()->IsStageCompleted(stage)) << stage;
}

TEST_F(DungDigWindow, HidesTheScreenBelowAndBringsTheMainScreenBackWhenItWentMissing) {
    OpenDig(0);
    EXPECT_FALSE(UI().GetWindow(WindowIds::Main)->IsVisible());
    Await(UI().RemoveWindow(WindowIds::Main, false));
    Window->ClosePopAsync().Forget();
    Settle();
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Main));
    EXPECT_FALSE(Scenes::Find(LiveOpsEventWindow_1::SceneName));
}

// Closing the dig while its board loaded and opening it again at once used to leave the first board loaded, its camera
// drawing over the town once the window had closed.
TEST_F(DungDigWindow, ADigClosedAndOpenedAgainWhileItsBoardLoadsLeavesOneBoardAndNoneOnceClosed) {
    Await(UI().Push(WindowIds::LiveOpsEvent1, false));
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent1, false));
    OpenDig(0);
    RunFor(1);
    EXPECT_EQ(LoadedScenes(LiveOpsEventWindow_1::SceneName), 1);
    EXPECT_EQ(Scenes::FindComponents<DungDigSceneController>(Inactive::Include).size(), 1u);
    Window->ClosePopAsync().Forget();
    Settle();
    RunFor(1);
    EXPECT_EQ(LoadedScenes(LiveOpsEventWindow_1::SceneName), 0);
}

TEST_F(DungDigWindow, CancelledSlideLeavesBothBoardsStillUntilTheNextSetup) {
    OpenDig(0);
    const auto controller = Window->SceneController();
    const DungDigStageLayout next = *Dig.GetStageLayout(2);
    CancellationSource cancel;
    const Task<> slide = controller->PlayStageTransitionAsync(next, {}, {}, cancel.Token());
    RunFor(0.3f);
    const auto leaving = controller->CurrentBoard();
    const auto arriving = controller->PendingBoard();
    cancel.Cancel();
    Tick();
    EXPECT_TRUE(slide.IsDone());
    const Vec3 at = arriving->Object().LocalPosition();
    RunFor(1);
    EXPECT_EQ(arriving->Object().LocalPosition(), at);
    EXPECT_NE(leaving->Object().LocalPosition(), Vec3(0));
    controller->Setup(&next, {}, {});
    Tick();
    EXPECT_FALSE(arriving);
    EXPECT_EQ(controller->CurrentBoard()->Object().LocalPosition(), Vec3(0));
    // The boards sit at the middle of the screen's width and a little above its lowest third.
    const Vec2 viewport =
        controller->AnchorCamera()->WorldToViewportPoint(Vec2(controller->CurrentBoard()->Object().Position()));
    EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.345f, 1e-4f);
}

}  // namespace
}  // namespace qm
