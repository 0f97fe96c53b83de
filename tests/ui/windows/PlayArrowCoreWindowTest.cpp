/*
 * Plays real levels through the puzzle window: it enters them from a save, presses and drags at
 * screen points worked out from the board, and reads the result from the session, the hearts, the
 * camera and the picture. Enter puts the level into the save, starts it and fetches the handles of
 * the new scene, which the other helpers then use. Most tests go on to count removed arrows and
 * hearts, since a free arrow that is launched changes the first and a blocked one the second.
 * Others measure how the board is framed, how the player's cat behaves, and how the revive and
 * result cards keep their timing and their promises.
 */
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/json/Json.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Display.h"
#include "engine/render/view/Screen.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/SceneServices.h"
#include "platform/Environment.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "support/PixelTest.h"
#include "support/RecordedAnalytics.h"
#include "support/WindowTest.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/stack/ITownSuspend.h"
#include "ui/windows/puzzle/CatPlayTargetPreview.h"
#include "ui/windows/puzzle/CorePlayEntry.h"
#include "ui/windows/puzzle/PlayArrowLifeCell.h"
#include "ui/windows/puzzle/ReviveWindow.h"

namespace qm {
namespace {

// Holds the steps that the puzzle tests share. Puzzle is empty until a level has been entered, and
// it belongs to that level's scene: a test that enters without Enter has to fetch it again before
// it uses TapArrow, Lose or Session.
class PuzzleScreen : public WindowTest {
protected:
    PuzzleScreen() { Scenes::CreateEmpty("Home"); }

    void Enter(int level) {
        // The entry takes its level from the save, so the level has to be set first.
        Save().SetLevel(level);
        ASSERT_TRUE(Await(CorePlayEntry::TryEnterAsync()));
        RunFor(2);
        Puzzle = ArrowScene::Find();
    }
    void Leave() {
        Click("BackButton");
        // An entry is refused until the way back is complete, so a test may call Enter straight
        // after this.
        RunUntil([] { return CorePlayEntry::CanEnter(); });
    }
    // Ends with the revive card on top and its buttons open. The loss is triggered directly and no
    // arrow is played, so the hearts and the board stay as the test left them.
    void Lose() {
        Puzzle.GameController->TriggerGameOver();
        RunUntil([] { return UI().GetTopWindowId() == WindowIds::Revive; });
        Settle();
        // Until then the card's revive buttons take no press.
        RunFor(ReviveWindow::ButtonsOpenAfterSeconds + 0.1f);
    }
    void WaitForHintButton() {
        RunUntil([] { return Shows("GetHintButton"); });
        RunFor(0.3f);
    }

    // Taps the first arrow that takes clicks and is free or blocked, as asked. A free one leaves
    // the board and a blocked one costs a heart. The wait after the lift lets the flight or the
    // collision end, so that callers can read the outcome at once.
    void TapArrow(bool isFree) {
        const auto& arrows = Puzzle.GameController->SpawnedArrows();
        const auto arrow = std::ranges::find_if(arrows, [&](const auto& candidate) {
            return candidate && candidate->CanProcessClickInput() && candidate->WouldEscape() == isFree;
        });
        // On failure this leaves the helper and not the test, as do the assertions in Enter.
        ASSERT_NE(arrow, arrows.end());
        InputFeed::Press(Puzzle.Input->ArrowWorldToScreen((*arrow)->CurrentHeadPoint()));
        Tick();
        InputFeed::Release();
        RunFor(1.5f);
    }

    ArrowGameSession& Session() const { return *Puzzle.GameController->Session(); }
    static Handle<PlayArrowCoreWindow> Window() { return UI().GetWindow<PlayArrowCoreWindow>(); }
    static bool Shows(std::string_view path) { return Named(path)->IsActive(); }
    /// As in "110".
    static std::string Marks(std::string_view row) {
        // One digit for each cell, in the order in which the row's children are found. A 1 means
        // that the cell's FailedObject is active. In the row of hearts that is a heart the player
        // still has: 111 on a fresh board and 110 after one blocked arrow.
        std::string marks;
        for (const auto& cell : Named(row)->GetComponentsInChildren<PlayArrowLifeCell>()) {
            marks += cell->Object().Find("FailedObject")->IsActive() ? '1' : '0';
        }
        return marks;
    }

    // Handles into the scene of the level entered last. Enter replaces them, and after Leave they
    // must not be relied on.
    ArrowScene Puzzle;
};

// A town that remembers only whether it rests. BeginResume changes nothing, so a town seen awake
// after a level shows that its resume was carried to the end.
struct FakeTown final : Tracked, ITownSuspend {
    bool IsSuspended() const override { return IsResting; }
    void Suspend() override { IsResting = true; }
    void BeginResume() override {}
    void CompleteResume() override { IsResting = false; }
    void Resume() override { IsResting = false; }

    bool IsResting = false;
};

TEST_F(PuzzleScreen, ALevelLeftHalfwayIsFoundAsItWas) {
    FakeTown town;
    SceneServices::Register<ITownSuspend>(&town);
    Enter(4);
    EXPECT_TRUE(town.IsResting);
    EXPECT_FALSE(CorePlayEntry::CanEnter());
    EXPECT_EQ(Marks("LifeCellRoot"), "111");
    // The blocked arrow costs one heart and the free one leaves the board, so the level is left
    // with two traces that must both be there on the second entry.
    TapArrow(false);
    TapArrow(true);
    // One arrow gone out of all that the level was generated with. It is worked out while the
    // session is still there, before the level is left.
    const float progress = 1.f / static_cast<float>(Session().GeneratedResult().Arrows.size());

    Leave();
    EXPECT_FALSE(town.IsResting);
    Enter(4);
    EXPECT_EQ(TextOf("LevelText"), "Level 4");
    EXPECT_EQ(Marks("LifeCellRoot"), "110");
    EXPECT_FLOAT_EQ(Named("ArrowProgressSlider")->GetComponent<Slider>()->Value(), progress);
}

TEST_F(PuzzleScreen, BindingAgainSubscribesNothingTwice) {
    Enter(4);
    // The count and the texture are taken after the window has bound itself once. A second binding
    // that added handlers would raise the count, and one that set the camera up afresh would
    // change the texture.
    const size_t collisions = Puzzle.GameController->OnArrowCollisionFailed.SubscriberCount();
    const auto texture = Puzzle.Camera->TargetTexture();
    Window()->BindArrowScene(Puzzle, "level_4");
    EXPECT_EQ(Puzzle.GameController->OnArrowCollisionFailed.SubscriberCount(), collisions);
    EXPECT_EQ(Puzzle.Camera->TargetTexture(), texture);
    EXPECT_EQ(Marks("LifeCellRoot"), "111");
}

TEST_F(PuzzleScreen, TheBoardIsFramedAgainForANewShapeOfScreen) {
    Enter(4);
    Screen::SetSize({450, 1050});
    // The frame and the camera need some time to follow the new size. Then the picture must have
    // as many pixels as the view on the screen, to within one, or it would be shown stretched or
    // blurred.
    RunFor(0.5f);
    const Vec2 view = UIRect::Of(*Named("GameView"))->ScreenBounds().Size();
    EXPECT_NEAR(Puzzle.Camera->PixelSize().x, view.x, 1);
    EXPECT_NEAR(Puzzle.Camera->PixelSize().y, view.y, 1);
    for (const auto& arrow : Puzzle.GameController->SpawnedArrows()) {
        EXPECT_TRUE(Puzzle.Camera->WorldRect().Contains(arrow->CurrentHeadPoint()));
    }
}

TEST_F(PuzzleScreen, TheBoardIsDeafUnderAnotherWindow) {
    AddWindow("Cover");
    Enter(4);
    Open("Cover");
    TapArrow(true);
    EXPECT_TRUE(Session().RemovedArrowIds().empty());
}

// The last taps of a burst meant for a card over the board, the revive card's "Continue for free" among them, come
// after it has gone, where its button stood: the board takes none of them, whatever lies there, until the finger
// pauses, and then a tap acts at once.
TEST_F(PuzzleScreen, ABoardThatACardUncoversTakesNoTapForAMoment) {
    AddWindow("Settings", R"(<Dialog><UIWindow transition="Popup"/><Button name="Close" size="fill 150"/></Dialog>)");
    AddWindow("Question", R"(<Dialog><UIWindow transition="Popup"/><Button name="No" size="fill 150"/></Dialog>)");
    Enter(11);
    // Taps as TapArrow does but does not wait afterwards, so the test itself decides how soon the
    // board is looked at.
    const auto tapArrowNow = [&](bool isFree) {
        const auto& arrows = Puzzle.GameController->SpawnedArrows();
        const auto arrow = std::ranges::find_if(arrows, [&](const auto& candidate) {
            return candidate && candidate->CanProcessClickInput() && candidate->WouldEscape() == isFree;
        });
        ASSERT_NE(arrow, arrows.end());
        Tap(Puzzle.Input->ArrowWorldToScreen((*arrow)->CurrentHeadPoint()));
    };
    const struct {
        const char* Card;
        const char* Button;
    } cards[] = {{WindowIds::Revive, "ReviveWindow/AddChanceButton"},
                 {"Settings", "Settings/Close"},
                 {"Question", "Question/No"}};
    struct : Tracked {
    } closer;
    for (const auto& [card, button] : cards) {
        SCOPED_TRACE(card);
        if (card == WindowIds::Revive) {
            // Lose waits until the card's buttons are open, so the tap on the button below is
            // taken.
            Lose();
        } else {
            Open(card);
            Get<Button>(button)->OnClick.Subscribe(&closer, [] { UI().Pop().Forget(); });
        }
        // Arrows and hearts are read with the card already up, so that only the burst of taps can
        // change them.
        const size_t removed = Session().RemovedArrowIds().size();
        const std::string hearts = Marks("LifeCellRoot");
        // Kept now, because the button may be gone with its card by the time the later taps need
        // its place.
        const Vec2 buttonAt = CenterOf(button);
        Tap(button);
        for (int tap = 0; tap < 4; ++tap) {
            // Two frames come off for the tap itself, so that the four taps follow each other at
            // about 0.2 s, too close together to count as a pause.
            RunFor(0.2f - 2 * FrameTime);
            TapNow(buttonAt);
        }
        RunFor(PressRule::RunGapSeconds);
        EXPECT_EQ(Session().RemovedArrowIds().size(), removed);
        // Reviving fills the hearts again. The other two cards leave them as they were, so a
        // blocked arrow hit by the burst would show as a missing heart.
        EXPECT_EQ(Marks("LifeCellRoot"), card == WindowIds::Revive ? "111" : hearts);
        // The pause has just passed, and this tap must be taken at the first try. Without it, a
        // board that stayed deaf for good would pass the checks above.
        tapArrowNow(true);
        RunFor(1.5f);
        EXPECT_EQ(Session().RemovedArrowIds().size(), removed + 1) << "once the finger paused";
    }
}

// A level's board that comes up as a card goes, as when the card's own button starts the level, hears a press as soon
// as it shows, and chooses at the lift whether it is taken.
TEST_F(PuzzleScreen, ABoardThatComesUpAsACardGoesTakesAPressAtOnce) {
    AddWindow("Offer", R"(<Dialog><UIWindow transition="Popup"/><Button name="Play" size="fill 150"/></Dialog>)");
    Save().SetLevel(4);
    Open("Offer");
    struct : Tracked {
    } starter;
    Get<Button>("Offer/Play")->OnClick.Subscribe(&starter, [] {
        UI().Pop().Forget();
        CorePlayEntry::TryEnterAsync().Forget();
    });
    Tap("Offer/Play");
    const double tappedAt = Time::UnscaledNow();
    // All three are needed: the scene has its controller, the puzzle window is on top, and no
    // window is still on its way in or out.
    ASSERT_TRUE(RunUntil([] {
        return ArrowScene::Find().GameController && UI().GetTopWindowId() == WindowIds::PlayArrowCore &&
               !UI().IsNavigating();
    }));
    Puzzle = ArrowScene::Find();
    int pressed = 0;
    // Counts each press that reaches the board's input and answers false.
    Puzzle.Input->PointerDownInterceptor = [&](Vec2) { return ++pressed, false; };
    // Guards the point of the test. A press that came later than this would say nothing about a
    // board that has only just appeared.
    ASSERT_LT(Time::UnscaledNow() - tappedAt, 0.5) << "the board has only just come";
    TapNow(Puzzle.Input->ArrowWorldToScreen(Vec2(0)));
    EXPECT_EQ(pressed, 1);
}

// A tap is a press and a lift on the board: a finger that stays down across a card's life launches no arrow, however it
// ends over the board, whether it came down on the card or on the board before the card covered it.
TEST_F(PuzzleScreen, AFingerHeldAcrossACardsLifeLaunchesNoArrow) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    Enter(11);
    // Looked up afresh for each round, as the screen point of a free arrow's head. Vec2(-1) says
    // that there is none.
    const auto freeHead = [&] {
        const auto& arrows = Puzzle.GameController->SpawnedArrows();
        const auto arrow = std::ranges::find_if(arrows, [](const auto& candidate) {
            return candidate && candidate->CanProcessClickInput() && candidate->WouldEscape();
        });
        return arrow == arrows.end() ? Vec2(-1) : Puzzle.Input->ArrowWorldToScreen((*arrow)->CurrentHeadPoint());
    };
    enum class Down { BeforeTheCard, OnTheCard };
    // Two places to come down and two ways to go on make four rounds. The finger comes down either
    // just before the card opens or just after.
    for (const Down down : {Down::BeforeTheCard, Down::OnTheCard}) {
        for (const bool moves : {false, true}) {
            SCOPED_TRACE(fmt::format("down {}, {}", static_cast<int>(down), moves ? "moving a little" : "still"));
            const Vec2 head = freeHead();
            ASSERT_NE(head, Vec2(-1));
            const size_t removed = Session().RemovedArrowIds().size();
            if (down == Down::BeforeTheCard) Press(head);
            Open("Card");
            if (down == Down::OnTheCard) Press(head);
            Await(UI().Pop());
            // The finger stays down for longer than StandSeconds after the card has gone, so the
            // lift does not come in the first moment of the uncovered board.
            RunFor(PressRule::StandSeconds + 0.2f);
            // About 3.6 pixels, a small slip of the finger that still ends over the arrow's head.
            if (moves) MoveTo(head + Vec2(3, 2));
            Release();
            RunFor(1.5f);
            EXPECT_EQ(Session().RemovedArrowIds().size(), removed);
        }
    }
    const size_t removed = Session().RemovedArrowIds().size();
    // A plain tap still launches an arrow, so the rounds above did not pass merely because the
    // board had stopped listening.
    TapArrow(true);
    EXPECT_EQ(Session().RemovedArrowIds().size(), removed + 1) << "a tap on the board";
}

// A tab at an edge where the view crops the board, and the mark of a line of dots that runs out there, lie over arrows
// and are no buttons: a press that begins on one reaches no arrow, free or blocked.
TEST_F(PuzzleScreen, APressOnAnEdgeCueOrARowMarkLaunchesNoArrow) {
    Enter(11);
    const auto& arrows = Puzzle.GameController->SpawnedArrows();
    for (const char* name : {"LeftEdgeCue", "RightEdgeCue", "TopEdgeCue", "BottomEdgeCue", "EdgeRowMark"}) {
        for (const bool isFree : {true, false}) {
            SCOPED_TRACE(fmt::format("{} over a {} arrow", name, isFree ? "free" : "blocked"));
            // No round launches an arrow, so the search finds the same free and the same blocked
            // one for each of the five marks.
            const auto arrow = std::ranges::find_if(arrows, [&](const auto& candidate) {
                return candidate && candidate->CanProcessClickInput() && candidate->WouldEscape() == isFree;
            });
            ASSERT_NE(arrow, arrows.end());
            // Where the view would crop the board, the mark lies there.
            const Vec2 head = Puzzle.Input->ArrowWorldToScreen((*arrow)->CurrentHeadPoint());
            const auto mark = Named(name);
            mark->SetActive(true);
            mark->SetPosition(head);
            Press(head);
            Tick();
            Release();
            RunFor(1.5f);
            // The two checks belong together: a free arrow that was launched would be among the
            // removed ones, and a blocked one would cost a heart and remove nothing.
            EXPECT_TRUE(Session().RemovedArrowIds().empty());
            EXPECT_EQ(Marks("LifeCellRoot"), "111");
        }
    }
}

// The board goes on beneath a tab, which is where a player drags to see the rest of it: a drag that begins on a tab or
// a mark moves the board as far as one that begins beside it, and launches nothing.
TEST_F(PuzzleScreen, ADragThatBeginsOnAnEdgeCueStillMovesTheBoard) {
    // A large board, which the view crops once its look at the whole has settled.
    Enter(60);
    RunFor(8);
    const ArrowCameraController& lens = *Puzzle.CameraController;
    const Vec2 middle = Puzzle.Input->ArrowWorldToScreen(Puzzle.Board->Bounds().Center());
    // Drags from the middle of the screen's board and gives back how far the camera's target
    // moved. The wait after the lift lets any movement that goes on after the drag come to its end
    // before the target is read again.
    const auto drag = [&](Vec2 by) {
        const Vec2 before = lens.TargetPosition();
        Drag(middle, by);
        Release();
        RunFor(1.5f);
        return lens.TargetPosition() - before;
    };
    for (const char* name : {"TopEdgeCue", "EdgeRowMark"}) {
        SCOPED_TRACE(name);
        const auto mark = Named(name);
        mark->SetActive(true);
        mark->SetPosition(middle);
        // The first drag begins on the mark and the second, the other way, on the bare board. If
        // both move the board equally far, the two results cancel out and the next round starts
        // from the same place.
        const Vec2 moved = drag(Vec2(0, 120));
        mark->SetActive(false);
        const Vec2 back = drag(Vec2(0, -120));
        // Without this, two drags that moved nothing at all would match each other.
        EXPECT_GT(glm::length(moved), 0.1f);
        EXPECT_NEAR(moved.x, -back.x, 0.01f);
        EXPECT_NEAR(moved.y, -back.y, 0.01f);
    }
    EXPECT_TRUE(Session().RemovedArrowIds().empty());
}

TEST_F(PuzzleScreen, APressOnAnArrowStillDrawingInSendsItOnlyIfLiftedOnceItIsDrawn) {
    Enter(4);
    // Builds the arrows again from the same session and plays their drawing in, which Enter has
    // already waited out.
    Puzzle.GameController->RebuildFromSession(Puzzle.GameController->Session(), true);
    Tick();
    const auto arrow = Puzzle.GameController->SpawnedArrows().front();
    // The arrow must be free and still being drawn. Otherwise the quick tap below would be without
    // effect for some other reason.
    ASSERT_TRUE(arrow->IsPlayingSpawnReveal() && arrow->WouldEscape());
    // A quick tap then is lost with the drawing; a press that outlasts it is a tap on the arrow seen whole.
    InputFeed::Press(Puzzle.Input->ArrowWorldToScreen(arrow->CurrentHeadPoint()));
    Tick();
    InputFeed::Release();
    ASSERT_TRUE(RunUntil([&] { return !arrow->IsPlayingSpawnReveal(); }, 3));
    RunFor(1);
    EXPECT_TRUE(Session().RemovedArrowIds().empty());
    Puzzle.GameController->RebuildFromSession(Puzzle.GameController->Session(), true);
    Tick();
    // The rebuild spawned new arrows, so the one held before is not the one on the board now.
    const auto again = Puzzle.GameController->SpawnedArrows().front();
    InputFeed::Press(Puzzle.Input->ArrowWorldToScreen(again->CurrentHeadPoint()));
    ASSERT_TRUE(RunUntil([&] { return !again->IsPlayingSpawnReveal(); }, 3));
    InputFeed::Release();
    RunFor(2);
    // One arrow from two presses: the quick tap was not kept and carried out later.
    EXPECT_EQ(Session().RemovedArrowIds().size(), 1u);
    EXPECT_EQ(Marks("LifeCellRoot"), "111");
}

TEST_F(PuzzleScreen, AnEscapeTurnsThePathPreviewOff) {
    Enter(11);
    Click("AllPathPreviewButton");
    EXPECT_TRUE(Puzzle.Input->IsAllPathPreviewEnabled());
    EXPECT_TRUE(Shows("AllPathPreviewOnObject"));
    TapArrow(true);
    EXPECT_FALSE(Puzzle.Input->IsAllPathPreviewEnabled());
    EXPECT_TRUE(Shows("AllPathPreviewOffObject"));
}

TEST_F(PuzzleScreen, CatchesAreMarkedFromTheLeft) {
    Enter(4);
    Window()->SetupCatPlayActionProgress(3);
    // Set up twice on purpose. The row must then still have three cells, as the three digits of
    // each expected string show, and not six.
    Window()->SetupCatPlayActionProgress(3);
    // Counts beyond the row are held to it: 5 fills all three cells and -1 fills none.
    for (const auto& [count, marks] : {std::pair{1, "100"}, {5, "111"}, {-1, "000"}}) {
        Window()->UpdateCatPlayActionProgress(count);
        EXPECT_EQ(Marks("CatPlayActionProgressCellRoot"), marks);
    }
}

TEST_F(PuzzleScreen, AHintTakesCoinsOnlyOnConfirming) {
    // One coin short of the price of two, so the question offers to get coins instead of taking
    // any.
    Save().Currency().SetCoin(1);
    Enter(6);
    WaitForHintButton();
    EXPECT_EQ(TextOf("HintCostText"), "x2");
    Click("GetHintButton");
    EXPECT_EQ(TextOf("ConfirmButtonText"), "Get coins");
    Click("CancelButton");

    Save().Currency().SetCoin(2);
    Click("GetHintButton");
    Click("CancelButton");
    // Asking and cancelling costs nothing and hands the board back to the player.
    EXPECT_EQ(Save().Coin(), 2);
    EXPECT_TRUE(Puzzle.Input->IsInputEnabled());

    Click("GetHintButton");
    Click("ConfirmButton");
    // The hint is given over some time, and input comes back when that is over.
    RunFor(3);
    // The price of two is taken once, and a single arrow is marked as hinted.
    EXPECT_EQ(Save().Coin(), 0);
    EXPECT_EQ(Session().HintedArrowIds().size(), 1u);
    EXPECT_FALSE(Shows("GetHintButton"));
    EXPECT_TRUE(Puzzle.Input->IsInputEnabled());
}

TEST_F(PuzzleScreen, AHintIsNotChargedForALevelThatEndedBehindTheQuestion) {
    Save().Currency().SetCoin(2);
    Enter(6);
    WaitForHintButton();
    Click("GetHintButton");
    // The level ends while the question is still open. Confirming after that must neither take the
    // two coins nor give the input of a finished board back.
    Puzzle.GameController->TriggerGameOver();
    Click("ConfirmButton");
    EXPECT_EQ(Save().Coin(), 2);
    EXPECT_FALSE(Puzzle.Input->IsInputEnabled());
}

TEST_F(PuzzleScreen, TheTargetPreviewSeesATownWhoseOwnCameraSeesNothing) {
    // The main camera draws no layer at all, so a coral pixel can only come from what the preview
    // itself draws.
    Make(R"(<Camera main="true" position="0 0 -10"/>)")->GetComponent<Camera>()->SetCullingMask(0);
    const auto cat = Make(R"(<SpriteRenderer sprite="UI/Shapes/Circle" color="coral" position="7 3 0" scale="5"/>)");
    Open(WindowIds::PlayArrowCore);
    const auto preview = Named("CatPlayActionTargetView")->GetComponent<CatPlayTargetPreview>();
    preview->Follow(cat);
    Tick();
    const Vec2Int middle(UIRect::Of(preview->Object())->ScreenBounds().Center());
    // The circle stands away from the origin, at (7, 3), and is 5 times its size. Its colour in
    // the middle of the preview therefore shows that the preview has moved to it.
    EXPECT_THAT(Display::Capture().At(middle.x, middle.y), IsColor(Colors::Coral));
    preview->Follow(nullptr);
    EXPECT_FALSE(Shows("CatPlayActionTargetView"));
}

TEST_F(PuzzleScreen, TheFrameGivesWayToTheTutorialsPictureAndLineOnEveryShapeOfScreen) {
    // Two screens of the same width, one 9:16 and one 9:21. The level is left at the end of each
    // round, so that the next entry lays the board out for its own size.
    for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        Enter(5);
        // After the cat that the level offers has been shown.
        ASSERT_TRUE(RunUntil([] { return Shows("PinchZoomTutorialRoot"); }, 8));
        RunFor(0.5f);
        ASSERT_TRUE(Shows("TutorialLine"));
        const Rect frame = UIRect::Of(*Named("BoardFrame"))->ScreenBounds();
        // None of these may lie under the frame. The name and the screen height in the message say
        // which of them failed and where.
        for (const char* piece : {"PinchZoomTutorialRoot", "TutorialLine", "LifeCellRoot", "Heading"})
            EXPECT_FALSE(frame.Overlaps(UIRect::Of(*Named(piece))->ScreenBounds())) << piece << " at " << size.y;
        for (const auto& arrow : Puzzle.GameController->SpawnedArrows())
            EXPECT_TRUE(Puzzle.Camera->WorldRect().Contains(arrow->CurrentHeadPoint())) << size.y;
        Leave();
    }
}

TEST_F(PuzzleScreen, TheFrameTakesBackItsPlaceOnceThePlayerHasPinched) {
    Enter(5);
    // The frame is measured before the tutorial appears, and this is the place it has to come back
    // to.
    const Rect whole = UIRect::Of(*Named("BoardFrame"))->ScreenBounds();
    ASSERT_TRUE(RunUntil([] { return Shows("PinchZoomTutorialRoot"); }, 8));
    RunFor(0.5f);
    // The frame must really have given way, by more than 100 pixels, or its return below would
    // prove nothing.
    ASSERT_LT(UIRect::Of(*Named("BoardFrame"))->ScreenBounds().Size().y, whole.Size().y - 100);

    const Vec2 middle = CenterOf("GameView");
    // Two fingers 80 pixels apart. The second moves out until they are 130 apart, which is enough
    // to count as a pinch and end the tutorial.
    Press(middle - Vec2(40, 0), 0);
    Press(middle + Vec2(40, 0), 1);
    MoveTo(middle + Vec2(90, 0), 1);
    Release(1);
    Release(0);
    RunFor(0.5f);
    EXPECT_FALSE(Shows("PinchZoomTutorialRoot"));
    const Rect frame = UIRect::Of(*Named("BoardFrame"))->ScreenBounds();
    EXPECT_NEAR(frame.Min.y, whole.Min.y, 1);
    EXPECT_NEAR(frame.Max.y, whole.Max.y, 1);
    const Vec2 view = UIRect::Of(*Named("GameView"))->ScreenBounds().Size();
    // The camera's picture has to grow with the frame, or the old and smaller one would be
    // stretched over the larger view.
    EXPECT_NEAR(Puzzle.Camera->PixelSize().x, view.x, 1);
    EXPECT_NEAR(Puzzle.Camera->PixelSize().y, view.y, 1);
}

/// Where a tap that ends the look at the whole board lands.
enum class LookEndingTap { FreeArrow, BlockedArrow, ArrowAgainstItsBlocker, NoArrow };

// Runs the same test once for each place where the tap may land, with the choice read from
// GetParam.
class TheLookEndedByATap : public PuzzleScreen, public testing::WithParamInterface<LookEndingTap> {};

TEST_P(TheLookEndedByATap, LeavesTheBoardAtItsSettledScaleWhereItWas) {
    Enter(5);
    ASSERT_TRUE(RunUntil([] { return Shows("PinchZoomTutorialRoot"); }, 8));
    const ArrowCameraController& lens = *Puzzle.CameraController;
    // Waits for the widest point of the look, where the whole board is shown. The intro is still
    // playing after the short wait, so the tap lands in the middle of it.
    ASSERT_TRUE(RunUntil([&] { return Puzzle.Camera->OrthographicSize() == lens.GetMaxOrthoSize(); }, 4));
    RunFor(0.3f);
    ASSERT_TRUE(lens.IsPlayingEntryZoomOutIntro());
    // World units to a pixel of the frame once the look has returned, which the frame's growth must not change.
    const auto frameHeight = [] { return UIRect::Of(*Named("GameView"))->ScreenBounds().Size().y; };
    const float settled = lens.TargetOrthoSize() / frameHeight();

    // One unit beyond the board's upper right corner, where no arrow lies. The other cases replace
    // it with the head of an arrow.
    Vec2 at = Puzzle.Input->ArrowWorldToScreen(Puzzle.Board->Bounds().Max + Vec2(1));
    std::vector<Handle<ArrowCore>> arrows;
    for (const auto& arrow : Puzzle.GameController->SpawnedArrows()) {
        if (!arrow) continue;
        const PathResult ahead = arrow->CalculatePath();
        // The free case keeps the arrows with a clear path, and the others those that would
        // collide. When no arrow is to be hit, the list is left unused.
        if (GetParam() == LookEndingTap::FreeArrow ? !ahead.IsCollision : ahead.IsCollision) arrows.push_back(arrow);
    }
    // The shortest path to a collision comes first, so the front arrow is the one that stands
    // closest to its blocker.
    if (GetParam() == LookEndingTap::ArrowAgainstItsBlocker)
        std::ranges::sort(arrows, {}, [](const auto& arrow) { return arrow->CalculatePath().Path.size(); });
    if (GetParam() != LookEndingTap::NoArrow) {
        ASSERT_FALSE(arrows.empty());
        at = Puzzle.Input->ArrowWorldToScreen(arrows.front()->CurrentHeadPoint());
    }
    // The board's centre on the screen just before the tap. The frame grows once the tutorial
    // goes, and the board must not shift with it.
    const Vec2 onScreen = Puzzle.Input->ArrowWorldToScreen(Puzzle.Board->Bounds().Center());
    InputFeed::Press(at);
    Tick();
    InputFeed::Release();
    RunFor(1);

    EXPECT_FALSE(lens.IsPlayingEntryZoomOutIntro());
    EXPECT_FALSE(Shows("PinchZoomTutorialRoot"));
    // The frame's height is read again here, as it has grown by now. The camera has to show more
    // of the world in the same measure, so the quotient stays within one percent.
    EXPECT_NEAR(Puzzle.Camera->OrthographicSize() / frameHeight(), settled, settled / 100);
    EXPECT_EQ(Puzzle.Camera->OrthographicSize(), lens.TargetOrthoSize());
    const Vec2 middle = Puzzle.Input->ArrowWorldToScreen(Puzzle.Board->Bounds().Center());
    EXPECT_NEAR(glm::distance(middle, onScreen), 0, 2)
        << fmt::format("the board moved on the screen as its frame grew, to {:.0f} from {:.0f}", middle, onScreen);
}

INSTANTIATE_TEST_SUITE_P(Taps, TheLookEndedByATap,
                         testing::Values(LookEndingTap::FreeArrow, LookEndingTap::BlockedArrow,
                                         LookEndingTap::ArrowAgainstItsBlocker, LookEndingTap::NoArrow));

std::string Describe(const Rect& rect) {
    return fmt::format("({:.2f} {:.2f})..({:.2f} {:.2f})", rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y);
}

/// Neighbouring arrows on a board the player can touch, in canvas units.
constexpr float TouchableSpacing = 60;

TEST_F(PuzzleScreen, ABoardTooFineToTouchShowsWholeThenSettlesCentredWhereItCanBeTouched) {
    int tooFine = 0;
    for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        for (int level = 6; level <= 30; ++level) {
            Save().SetLevel(level);
            // Enter is not used here because it lets two seconds pass. The widest view has to be
            // caught from the first frames on.
            ASSERT_TRUE(Await(CorePlayEntry::TryEnterAsync()));
            Tick();
            Puzzle = ArrowScene::Find();
            const float canvasHeight = UIRect::Of(*Named("GameView"))->Size().y;
            const Vec2 half = Puzzle.Board->Bounds().Size() / 2.f + 1.1f;
            // The orthographic size is half the height of the view, so the half width has to be
            // divided by the aspect. A half board of 6 by 5 at an aspect of 0.5 needs max(5, 12) =
            // 12.
            const float fit = std::max(half.y, half.x / Puzzle.Camera->Aspect());
            float widest = Puzzle.Camera->OrthographicSize();
            for (int frame = 0; frame < 480; ++frame) {
                Tick();
                // The largest size seen over the whole run tells whether the board was ever shown
                // whole. The size at the end tells where it settled.
                widest = std::max(widest, Puzzle.Camera->OrthographicSize());
            }
            // Canvas units to one unit of the world: a view 960 high at an orthographic size of 8
            // shows 16 units and gives 60, just enough.
            const float spacing = canvasHeight / (2 * Puzzle.Camera->OrthographicSize());
            EXPECT_GE(spacing, TouchableSpacing) << "level " << level << " at " << size.y;
            // Only boards that would be too fine when shown whole have to zoom in. For those, the
            // widest view must have come within three percent of the whole board, and the camera
            // must end at its centre.
            if (canvasHeight / (2 * fit) < TouchableSpacing) {
                ++tooFine;
                EXPECT_GE(widest, 0.97f * fit) << "level " << level << " never showed whole";
                EXPECT_NEAR(glm::distance(Vec2(Puzzle.Camera->Object().Position()), Puzzle.Board->Bounds().Center()), 0,
                            0.05f)
                    << "level " << level;
            }
            Leave();
        }
    }
    // Makes sure that the branch above was entered at least once, as its checks are skipped for
    // boards that fit.
    EXPECT_GT(tooFine, 0) << "no board of the first levels needs to settle closer";
}

TEST_F(PuzzleScreen, ThePinchPictureAlwaysBeginsInTheSamePlace) {
    // The window is opened on its own, without a level, because the picture is switched on and off
    // by hand here.
    Open(WindowIds::PlayArrowCore);
    const UIRect& finger = *UIRect::Of(*Named("ImageA"));
    const Vec2 home = finger.AnchoredPosition();
    Named("PinchZoomTutorialRoot")->SetActive(true);
    RunFor(0.5f);
    EXPECT_GT(finger.AnchoredPosition().y, home.y + 20);
    Named("PinchZoomTutorialRoot")->SetActive(false);
    // Checked without a frame in between: switching the picture off puts the finger back exactly
    // and at once, so the next showing does not start from where this one stopped.
    EXPECT_EQ(finger.AnchoredPosition(), home);
}

TEST_F(PuzzleScreen, ThePlayersCatWalksOnPlainLevelsAndRestsDuringALoss) {
    const auto cat = std::make_shared<CatSaveRecord>(1001);
    // The cat must be in the save before the level is entered, as the level picks its cat from
    // there.
    Save().Cats().push_back(cat);
    Enter(4);
    EXPECT_EQ(Puzzle.LevelCat->CatInstanceId(), cat->CatInstanceId);
    Lose();
    EXPECT_EQ(Puzzle.LevelCat->State(), LevelCatState::Paused);
    Click("AddChanceButton");
    EXPECT_NE(Puzzle.LevelCat->State(), LevelCatState::Paused);

    Leave();
    Enter(5);
    // The cat is still in the save, but level 5 is not one of the plain levels, so she stays out
    // of it.
    EXPECT_EQ(Puzzle.LevelCat->State(), LevelCatState::Inactive);
}

TEST_F(PuzzleScreen, TheBoardCatFollowsAFingerThatPressedOnIt) {
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(1001));
    Enter(2);
    ASSERT_TRUE(Puzzle.LevelCat->Object().IsActive());
    RunFor(0.5f);
    const Vec2 feet = Puzzle.LevelCat->Object().Position();
    // One unit above the feet, so that the press falls on her body and not on the board below her.
    const Vec2 grip = feet + Vec2(0, 1);
    Press(Puzzle.Input->ArrowWorldToScreen(grip));
    // The finger moves one unit of the world to the right, and the cat has to move by the same
    // unit. She is not pulled to the finger by her feet.
    MoveTo(Puzzle.Input->ArrowWorldToScreen(grip + Vec2(1, 0)));
    RunFor(0.2f);
    EXPECT_NEAR(Puzzle.LevelCat->Object().Position().x, feet.x + 1, 0.05f);
    Release();
    // She stays where she was let go, with no jump back.
    EXPECT_NEAR(Puzzle.LevelCat->Object().Position().x, feet.x + 1, 0.05f);
}

TEST_F(PuzzleScreen, TheLogSaysWhenTheBoardCatStandsOnTheArrowInTheWay) {
    // The log filter is shared by the whole program, so it is put back when the test ends, even if
    // an assertion leaves early.
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    Log::SetFilter(LogLevel::Debug);
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(1001));
    Enter(4);
    ASSERT_TRUE(Puzzle.LevelCat->Object().IsActive());
    const auto& arrows = Puzzle.GameController->SpawnedArrows();
    // One held back by an arrow whose head lies well away from its own, so that the cat there is not pressed.
    const auto held = std::ranges::find_if(arrows, [](const auto& arrow) {
        const PathResult ahead = arrow->CalculatePath();
        return ahead.CollidedArrow &&
               glm::distance(ahead.CollidedArrow->CurrentHeadPoint(), arrow->CurrentHeadPoint()) > 2.5f;
    });
    ASSERT_NE(held, arrows.end());
    const auto blocker = (*held)->CalculatePath().CollidedArrow;
    // Paused so that she does not walk off the blocker before the arrow is sent.
    Puzzle.LevelCat->PauseActions();
    Puzzle.LevelCat->Object().SetPosition(blocker->CurrentHeadPoint());
    RunFor(0.3f);
    // The wording of the log line depends on this, so it is made sure of before the arrow is
    // pressed.
    ASSERT_TRUE(Puzzle.LevelCat->StandsOn(*blocker));
    InputFeed::Press(Puzzle.Input->ArrowWorldToScreen((*held)->CurrentHeadPoint()));
    Tick();
    InputFeed::Release();
    Tick();
    // The whole message with both arrow ids is looked for, and exactly once, so one launch must
    // not be logged twice.
    EXPECT_EQ(TestLog::Count(LogLevel::Debug,
                             fmt::format("launches arrow {}, blocked by {} (resting, the board cat stands on it)",
                                         (*held)->ArrowId(), blocker->ArrowId())),
              1);
}

TEST_F(PuzzleScreen, WhereTheBoardCatIsDrawnIsLoggedOnlyWhenAsked) {
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    Log::SetFilter(LogLevel::Debug);
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(1001));
    Enter(4);
    Puzzle.LevelCat->PauseActions();
    // The debug level alone is not enough to bring these lines out. They must be asked for as
    // well.
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "drawn at"), 0);

    Environment::Current().LogsCatPoints = true;
    Tick(3);
    // Three frames give three lines, one for each.
    EXPECT_EQ(TestLog::Count(LogLevel::Debug,
                             fmt::format("[LevelCatController] {} drawn at ", EnumName(Puzzle.LevelCat->State()))),
              3);
}

TEST_F(PuzzleScreen, TheBoardCatStaysWholeInsideTheFramedBoardsPicture) {
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(1001));
    int seen = 0;
    for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260)}) {
        Screen::SetSize(size);
        for (int level = 1; level <= 15; ++level) {
            Save().SetLevel(level);
            ASSERT_TRUE(Await(CorePlayEntry::TryEnterAsync()));
            Tick();
            Puzzle = ArrowScene::Find();
            Rect widest{};
            // Her outlines are gathered first and compared after the loop, because the widest view
            // is known only once all the frames have been seen.
            std::vector<Rect> drawn;
            for (int frame = 0; frame < 240; ++frame) {
                Tick();
                const Rect view = Puzzle.Camera->WorldRect();
                if (view.Size().y > widest.Size().y) widest = view;
                // The first 30 frames are left out, and so are those in which the cat is not on
                // the board.
                if (frame >= 30 && Puzzle.LevelCat->Object().IsActive())
                    drawn.push_back(Puzzle.LevelCat->Object().GetComponentInChildren<SkeletonAnimation>()->Bounds());
            }
            // A level without a cat passes without a check, so the levels that had one are
            // counted.
            if (!drawn.empty()) ++seen;
            for (const Rect& cat : drawn) {
                const Rect inside = widest.Expanded(0.02f);
                EXPECT_TRUE(inside.Contains(cat.Min) && inside.Contains(cat.Max))
                    << "level " << level << " at " << size.y << ": cat " << Describe(cat) << " in " << Describe(widest);
                // One report for a level is enough. A cat out of place would otherwise fail again
                // for each remaining frame.
                if (!inside.Contains(cat.Min) || !inside.Contains(cat.Max)) break;
            }
            Leave();
        }
    }
    // Two screens of fifteen levels make 30 entries, and more than half of them must have had the
    // cat.
    EXPECT_GE(seen, 16) << "too few levels had the cat on the board";
}

// Where the cat stands across the top or the bottom edge of the board's view, the half of it past the edge is drawn
// over the frame and beyond it, not cut off by the board's picture.
TEST_F(PuzzleScreen, TheBoardCatIsDrawnWholeOverTheFrameAcrossTheEdgeOfTheBoardsView) {
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(1001));
    Enter(4);
    // The camera must be at rest, or the pictures compared below would differ by more than the
    // cat.
    RunUntil([&] { return Puzzle.CameraController->HasReachedTarget(); });
    Puzzle.LevelCat->PauseActions();
    Tick();
    const auto figure = Puzzle.LevelCat->Object().GetComponentInChildren<SkeletonAnimation>();
    const Rect board = UIRect::Of(*Named("GameView"))->ScreenBounds();
    const Rect view = Puzzle.Camera->WorldRect();
    const auto pictureWithCatAt = [&](Vec2 feet) {
        Puzzle.LevelCat->Object().SetPosition(feet);
        Tick();
        return Display::Capture();
    };
    // With the cat 50 units beyond the lower left corner, this is the screen without her. Each
    // later picture is compared with it pixel by pixel.
    const Bitmap without = pictureWithCatAt(view.Min - Vec2(50));
    for (const bool isTop : {true, false}) {
        SCOPED_TRACE(isTop ? "top" : "bottom");
        const Vec2 feet = Puzzle.LevelCat->Object().Position();
        const Rect drawn = figure->Bounds();
        // The middle of its figure on the edge.
        const float edge = isTop ? view.Max.y : view.Min.y;
        // Her position is that of her feet, so the height of her middle above them is taken off.
        // With the edge at 10 and her middle 1.5 above her feet, the feet go to 8.5.
        const Bitmap with = pictureWithCatAt({view.Center().x, edge - (drawn.Center().y - feet.y)});
        const Rect shown = figure->Bounds();
        const Vec2 from = Puzzle.Input->ArrowWorldToScreen(shown.Min), to = Puzzle.Input->ArrowWorldToScreen(shown.Max);
        int past = 0, changed = 0;
        for (int y = static_cast<int>(from.y); y <= static_cast<int>(to.y); ++y) {
            // One pixel is left out along the edge, where rounding or smoothing could change the
            // colour without any cat.
            const bool isPast = isTop ? y > board.Max.y + 1 : y < board.Min.y - 1;
            if (!isPast || y < 0 || y >= with.Height()) continue;
            for (int x = std::max(static_cast<int>(from.x), 0); x <= std::min(static_cast<int>(to.x), with.Width() - 1);
                 ++x) {
                ++past;
                // Any difference from the picture without the cat counts as a part of her that was
                // drawn.
                if (with.At(x, y) != without.At(x, y)) ++changed;
            }
        }
        // A figure is no full box: its ears, paws and tail leave bare corners.
        ASSERT_GT(past, 200);
        EXPECT_GT(changed, past / 4) << changed << " of " << past << " pixels past the edge";
        // Its picture covers the figure and little more, never a whole screen's worth of pixels a frame.
        const RawImage& catView = *Named("LevelCatView")->GetComponent<RawImage>();
        const Rect box = catView.Rect().ScreenBounds();
        EXPECT_TRUE(box.Expanded(1).Contains(from) && box.Expanded(1).Contains(to)) << Describe(box);
        // The texture must exist before its size is read, and it must hold fewer pixels than an
        // eighth of the screen.
        ASSERT_TRUE(catView.Texture());
        const Vec2Int texels = catView.Texture()->Size();
        EXPECT_LT(texels.x * texels.y, with.Width() * with.Height() / 8) << texels.x << "x" << texels.y;

        // And it is picked up there, by its ear or its body over the frame, as it would be on the board.
        const auto grip = Puzzle.LevelCat->Figure()->PointOnPicture(isTop ? "ear_left" : "body",
                                                                    isTop ? Vec2(0.5f, 0.5f) : Vec2(0.5f, 0.25f));
        ASSERT_TRUE(grip);
        const Vec2 at = Puzzle.Input->ArrowWorldToScreen(*grip);
        // The point to grip lies outside the board's view, so the press falls on the frame, where
        // the board's own picture ends.
        ASSERT_FALSE(board.Contains(at));
        const Vec2 before = Puzzle.LevelCat->Object().Position();
        // She was paused to hold still for the picture, and has to be active again before she can
        // be picked up.
        Puzzle.LevelCat->ResumeActions();
        Press(at);
        MoveTo(Puzzle.Input->ArrowWorldToScreen(*grip + Vec2(1, 0)));
        RunFor(0.2f);
        Release();
        EXPECT_NEAR(Puzzle.LevelCat->Object().Position().x, before.x + 1, 0.05f);
        // Paused again for the next round, which measures her figure before it moves her to the
        // other edge.
        Puzzle.LevelCat->PauseActions();
        Tick();
    }
}

TEST_F(PuzzleScreen, FromLevelElevenOneReviveADayIsFree) {
    const auto analytics = RecordedAnalytics::Install();
    Enter(11);
    // The framing before the loss, to which the board must return once the player has been
    // revived.
    const float framedSize = Puzzle.Camera->OrthographicSize();
    TapArrow(true);
    TapArrow(false);
    Lose();
    EXPECT_EQ(analytics->Last<int>("level_failed", "level"), 11);
    EXPECT_FALSE(Shows("BackButton"));
    Click("AddChanceButton");
    EXPECT_EQ(Marks("LifeCellRoot"), "111");
    // The arrow removed before the loss stays removed: reviving fills the hearts but does not
    // start the level afresh.
    EXPECT_EQ(Session().RemovedArrowIds().size(), 1u);
    // The free revive is no offer of an advertisement. The second loss of the day makes one, and
    // with it the other button.
    EXPECT_EQ(analytics->Count("ad_offer"), 0);
    EXPECT_NEAR(Puzzle.Camera->OrthographicSize(), framedSize, 0.01f);

    Lose();
    EXPECT_FALSE(Shows("AddChanceButton"));
    EXPECT_TRUE(Shows("RewardedAddChanceButton"));
    EXPECT_EQ(analytics->Last<std::string>("ad_offer", "source"), "CoreRevive");
}

// A player who had stopped before the card came waits once from its show, however early they press; a finger still
// tapping the board as it came, or held down across its show, holds the buttons shut until it has been off the screen
// for the wait, the one that gives up as well as those that spend. Until the buttons take a press they look not ready.
TEST_F(PuzzleScreen, TheReviveButtonsWaitOnceForAStillFingerAndAgainForOneStillTapping) {
    Enter(4);
    // Loses the level, keeps doing what it is given until the card is on top, and returns the time
    // at which that was seen. With single frames this is the time of the show to within a frame.
    // With slow taps it may come later by up to one tap.
    const auto loseUntilTheCard = [&](const std::function<void()>& meanwhile) {
        Puzzle.GameController->TriggerGameOver();
        while (UI().GetTopWindowId() != WindowIds::Revive) meanwhile();
        return Time::UnscaledNow();
    };
    const auto isReady = [] {
        const bool revives = Get<Button>("ReviveWindow/AddChanceButton")->IsInteractable();
        // Reading the state also checks that the button that gives up and the one that spends open
        // and close together.
        EXPECT_EQ(Get<Button>("ReviveWindow/DoLaterButton")->IsInteractable(), revives);
        return revives;
    };
    const auto revive = [] { return CenterOf("ReviveWindow/AddChanceButton"); };
    const auto giveUp = [] { return CenterOf("ReviveWindow/DoLaterButton"); };
    int spent = 0;
    const auto pressRevive = [&] {
        const auto card = UI().GetWindow<ReviveWindow>();
        // The watch lives for this one press, so each click adds a single one to the count however
        // often this is called.
        const auto counted = card->OnAddChanceClicked.Watch([&spent] { ++spent; });
        Tap(revive());
    };

    // Presses from 0.3 s after the show, 0.5, 0.7 or 1 s apart: the first at or after the wait is taken.
    for (const Seconds every : {0.5f, 0.7f, 1.f}) {
        SCOPED_TRACE(every);
        RunFor(2.5f);
        const double shownAt = loseUntilTheCard([this] { Tick(); });
        EXPECT_FALSE(isReady());
        RunFor(0.3f);
        const int before = spent;
        double pressedAt = 0;
        // The limit of five seconds ends the loop if the buttons do not open at all, and the
        // assertion below then fails.
        while (spent == before && Time::UnscaledNow() - shownAt < 5) {
            // The press reaches the screen a frame after this moment, and Tap and the wait
            // together make up one interval.
            pressedAt = Time::UnscaledNow() + FrameTime;
            pressRevive();
            RunFor(every - 2 * FrameTime);
        }
        ASSERT_EQ(spent, before + 1);
        EXPECT_GE(pressedAt - shownAt, ReviveWindow::ButtonsOpenAfterSeconds - 0.001f);
        // Presses 0.5 s apart fall at about 0.3, 0.8 and 1.3 s. The first one past the wait is
        // less than one interval late, so the earlier presses did not start the wait again.
        EXPECT_LT(pressedAt - shownAt, ReviveWindow::ButtonsOpenAfterSeconds + every);
    }

    // A finger tapping twice a second from before the loss to 7 s after the show spends nothing.
    RunFor(2.5f);
    const auto tapEvery = [this](Seconds every, Vec2 at) {
        Tap(at);
        RunFor(every - 2 * FrameTime);
    };
    loseUntilTheCard([&] { tapEvery(0.5f, {20, 20}); });
    // Fourteen taps at half a second make seven seconds. Even ones go to the button that spends,
    // odd ones to the one that gives up.
    for (int tap = 0; tap < 14; ++tap) tapEvery(0.5f, tap % 2 ? giveUp() : revive());
    // One for each of the three intervals tried above, and none from this burst.
    EXPECT_EQ(spent, 3);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Revive) << "nor did it give up";
    EXPECT_FALSE(isReady());
    // The wait is counted from the last tap, so the buttons open only now, though the card has
    // long been shown.
    RunFor(ReviveWindow::ButtonsOpenAfterSeconds);
    EXPECT_TRUE(isReady());
    pressRevive();
    EXPECT_EQ(spent, 4) << "the finger has stopped";

    // Held down across the show.
    RunFor(2.5f);
    // The finger goes down before the loss and away from the buttons, so only its being down can
    // hold them shut.
    Press({20, 20});
    loseUntilTheCard([this] { Tick(); });
    RunFor(2);
    EXPECT_FALSE(isReady());
    Release();
    RunFor(ReviveWindow::ButtonsOpenAfterSeconds + 0.05f);
    EXPECT_TRUE(isReady());
}

TEST_F(PuzzleScreen, GivingUpWarnsOfAStreakAndForgetsTheBoard) {
    Enter(4);
    TapArrow(true);
    // A press as the card first takes one gives nothing up: it opens with the buttons that spend.
    Puzzle.GameController->TriggerGameOver();
    // Waits only until the window has stopped moving, and not for the buttons as Lose does, so
    // that the tap comes too early.
    RunUntil([] { return UI().GetTopWindowId() == WindowIds::Revive && !UI().IsNavigating(); });
    Tap("ReviveWindow/DoLaterButton");
    RunFor(0.5f);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Revive);
    EXPECT_FALSE(Shows("WinStreakRoot"));
    RunFor(ReviveWindow::ButtonsOpenAfterSeconds);
    const auto card = UI().GetWindow<ReviveWindow>();
    card->SetWinStreakActive(true);
    // With a streak at stake, the first click gives the warning and nothing more. The second one
    // gives up.
    Click("DoLaterButton");
    EXPECT_TRUE(Shows("WinStreakRoot"));
    // The puzzle screen hears of it while the card still stands, and then the card closes.
    std::string topAsGivenUp;
    const auto heard = card->OnDoLaterClicked.Watch([&] { topAsGivenUp = UI().GetTopWindowId(); });
    Click("DoLaterButton");
    EXPECT_EQ(topAsGivenUp, WindowIds::Revive);
    EXPECT_TRUE(UI().Stack().empty());
    Enter(4);
    // The arrow removed before the loss is back, unlike after Leave, where the board is kept.
    EXPECT_TRUE(Session().RemovedArrowIds().empty());
}

// The card shows the clear as the player's: killed over the cheer or the card, the game finds the raised level and what
// the clear earned on the disk, and the close pays it as before.
TEST_F(PuzzleScreen, AClearIsOnTheDiskFromItsFrameOnAndTheClosePaysIt) {
    Enter(46);
    // Brings the disk up to date before the clear, so that what is read after it differs by the
    // clear alone.
    SaveDataController::Find()->SaveNow();
    // The coins before the clear. They must be unchanged on the disk until the card has been
    // closed.
    const int coins = Save().Coin();
    Puzzle.GameController->TriggerLevelClear();
    Tick();
    // The first round reads the disk one frame after the clear, and the wait at its end brings the
    // card up for the second. The same values must hold in both.
    for (const char* when : {"the cheer", "the card"}) {
        SCOPED_TRACE(when);
        const Json disk = SaveDataController::ReadFlushedSave();
        EXPECT_EQ(disk["_progress"]["_level"].IntOr(0), 47);
        // The level has gone up to 47 while the clear of 46 is noted as unpaid, so the reward can
        // still be paid from the disk alone.
        EXPECT_EQ(disk["_progress"]["_unpaidLevelClear"]["Level"].IntOr(0), 46);
        EXPECT_EQ(disk["_currency"]["_coin"].IntOr(-1), coins);
        RunUntil([] { return UI().GetTopWindowId() == WindowIds::Result; });
        RunFor(8);
    }
    Click("NoThanksButton");
    RunUntil([] { return !Save().Progress().UnpaidLevelClear(); });
    EXPECT_GT(Save().Coin(), coins);
    // The note must be gone from the disk too, or the same clear would be paid again at the next
    // start.
    EXPECT_TRUE(SaveDataController::ReadFlushedSave()["_progress"]["_unpaidLevelClear"].IsNull());
}

TEST_F(PuzzleScreen, ALossThatOutlivesTheScreenClosesNoOtherWindow) {
    AddWindow("Other");
    Open("Other");
    Enter(4);
    TapArrow(true);
    Puzzle.GameController->TriggerGameOver();
    // Long enough for the loss to have begun, but the window is removed before it has run to its
    // end.
    RunFor(0.3f);
    Await(UI().RemoveWindow(WindowIds::PlayArrowCore));
    // Time for whatever the loss had still planned. If it closed the top window without asking
    // which one it was, "Other" would be gone.
    RunFor(6);
    EXPECT_EQ(UI().GetTopWindowId(), "Other");
    Enter(4);
    EXPECT_TRUE(Session().RemovedArrowIds().empty());
}

}  // namespace
}  // namespace qm
