/*
 * Plays taps, drags, pinches and camera moves through a whole puzzle and checks what the player
 * would see: the view's centre and size, arrow colours, guide lines and the number of arrows left.
 * The fixture shows the puzzle's camera picture on a canvas, joins the input, camera and feedback
 * controllers, and lets the view settle before a test starts. Touches given to InputFeed are read
 * when a later frame runs GameViewHost, so a test must run frames between a gesture and its check.
 * The parameterised cases drive the camera controller directly and compare its figures bit by bit.
 */
#include <gmock/gmock.h>

#include <bit>
#include <functional>
#include <optional>
#include <utility>

#include "engine/Time.h"
#include "engine/canvas/RawImage.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/view/Camera.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowFeedbackController.h"
#include "support/PuzzleTest.h"

namespace qm {
namespace {

/// Drives the input as the puzzle's window does.
struct GameViewHost final : Component {
    void Update() override { Input->ProcessRenderTextureInput(); }

    // Update uses this unchecked, so it must be set before the first frame runs; the fixture does
    // so in the statement that adds the component.
    Handle<ArrowInputController> Input;
};

class Presentation : public PuzzleTest {
protected:
    Presentation() {
        Enter(4);
        const auto canvas = Make(R"(<Object><Canvas/><RawImage name="View" at="0 -100" size="900 1200"/></Object>)");
        canvas->AddComponent<GameViewHost>()->Input = Puzzle.Input;
        // The texture has the 3 to 4 shape of the 900 by 1200 image, so the picture is not
        // stretched and one texel covers three canvas units. At that aspect of 0.75, a view of
        // size 5.5 is 2 * 5.5 * 0.75 = 8.25 wide.
        Puzzle.Camera->SetTargetTexture(std::make_shared<RenderTexture>(Vec2Int(300, 400)));
        Puzzle.Input->SetRenderTextureInput(canvas->GetComponentInChildren<RawImage>(), Puzzle.CameraController);
        // Comes after the new texture is set, because the width of a view depends on the picture's
        // aspect and the fit has to suit this one.
        Lens().RefreshForBoardChange(true);
        Puzzle.Feedback->Initialize(Puzzle.GameController, Puzzle.CameraController);
        Game().OnArrowCollisionFailed.Subscribe(Puzzle.Feedback.Get(),
                                                &ArrowFeedbackController::HandleArrowCollisionFailed);
        // Tests take the view they find as their resting view, so the camera must have settled
        // before they read it.
        RunFor(1);
    }

    ArrowCameraController& Lens() const { return *Puzzle.CameraController; }
    Vec2 Eye() const { return Puzzle.Camera->Object().Position(); }
    // Half the height of the view in world units, so a larger value means further out; half the
    // width is this times the aspect.
    float Zoom() const { return Puzzle.Camera->OrthographicSize(); }
    // Counts the line renderers below PathPreview. The lookup is used unchecked, so that object
    // must be in the scene even when the expected count is 0.
    static size_t GuideLines() {
        return Scenes::FindObject("PathPreview")->GetComponentsInChildren<LineRenderer>().size();
    }

    /// Presses arrow 0, waits, slides sideways twice and lets go.
    void Slide(Seconds hold, float pixels) {
        // Worked out once, before the press, so that both moves are measured from the same screen
        // point even if the camera pans in between.
        const Vec2 start = OnScreen({1, 8});
        InputFeed::Press(start);
        RunFor(hold);
        // The strides are offsets from the start, not steps added up: with 40 pixels the finger
        // goes to 40 and then 80.
        for (const float stride : {1.f, 2.f}) {
            InputFeed::Move(start + Vec2(pixels * stride, 0));
            Tick();
        }
        InputFeed::Release();
        RunFor(0.5f);
    }
};

// Both slides are let go quickly and differ only in length. The one that ends 80 pixels away pans
// and leaves all 11 arrows, while the one that ends 6 pixels away still counts as a tap and sends
// arrow 0.
TEST_F(Presentation, ADragPansAndAWobbleIsStillATap) {
    const Vec2 rest = Eye();
    Slide(0.05f, 40);
    // The finger went right, so the board follows it and the camera itself moves left.
    EXPECT_LT(Eye().x, rest.x - 0.3f);
    EXPECT_EQ(Game().RemainingArrowCount(), 11);
    Slide(0.05f, 3);
    EXPECT_EQ(Game().RemainingArrowCount(), 10);
}

TEST_F(Presentation, AHoldShowsTheWayAndSlidingOffDoesNothing) {
    const Vec2 rest = Eye();
    InputFeed::Press(OnScreen({1, 8}));
    RunFor(0.4f);
    EXPECT_EQ(GuideLines(), 1u);
    EXPECT_NE(Arrow(0)->GetVisualColor(), Arrow(0)->OriginalColor());
    // Ends the hold without a release, so that it cannot count as a tap before the second half of
    // the test.
    InputFeed::CancelTouches();
    Tick(2);

    // The same 40 pixel slide that pans after a short press. After a hold of 0.4 seconds it must
    // neither pan nor launch, and must take away the guide line and the highlight.
    Slide(0.4f, 40);
    EXPECT_EQ(GuideLines(), 0u);
    EXPECT_EQ(Arrow(0)->GetVisualColor(), Arrow(0)->OriginalColor());
    EXPECT_EQ(Arrow(0)->State(), ArrowState::Idle);
    EXPECT_EQ(Eye(), rest);
}

TEST_F(Presentation, AFingerBetweenTwoArrowsTakesTheFreeOne) {
    EXPECT_EQ(Puzzle.Input->FindBestArrowForClick({2.55f, 8}), Arrow(0));
    EXPECT_EQ(Puzzle.Input->FindBestArrowForClick({4, 7.45f}), Arrow(2));
}

TEST_F(Presentation, TapsOnArrowsStillDrawingInSendNoneOfThemEvenOnceDrawn) {
    // Arrow 0 holds 1 back: tapped while both draw in, neither goes, then or once drawn, and no heart goes.
    Game().RebuildFromSession(Game().Session(), true);
    Tick();
    // If either arrow had finished drawing in, the taps below would be ordinary ones and the test
    // would prove nothing.
    ASSERT_TRUE(Arrow(0)->IsPlayingSpawnReveal() && Arrow(1)->IsPlayingSpawnReveal());
    TapArrow(0);
    TapArrow(0);
    TapArrow(1);
    // Long enough for both arrows to be drawn, so a tap that had been kept for later would show up
    // in the counts now.
    RunFor(3);
    EXPECT_EQ(Game().RemainingArrowCount(), 11);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
    // The same tap now sends the arrow, which shows that the earlier ones were turned away because
    // of the drawing in and not for where they fell.
    TapArrow(0);
    RunFor(1);
    EXPECT_EQ(Game().RemainingArrowCount(), 10);
}

TEST_F(Presentation, APressAsAnArrowDrawsInLiftedOnceItIsDrawnSendsIt) {
    Game().RebuildFromSession(Game().Session(), true);
    Tick();
    ASSERT_TRUE(Arrow(0)->IsPlayingSpawnReveal());
    // Aims at the head as far as it has been drawn, since the arrow does not yet reach its full
    // shape. The finger then stays down until the reveal is over, so the press and the release
    // fall on different sides of it.
    InputFeed::Press(OnScreen(Arrow(0)->CurrentHeadPoint()));
    ASSERT_TRUE(RunUntil([&] { return !Arrow(0)->IsPlayingSpawnReveal(); }, 3));
    InputFeed::Release();
    Tick();
    EXPECT_EQ(Game().RemainingArrowCount(), 10);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
}

TEST_F(Presentation, APressThatCameDownInASlowFrameOfTheLookLandsOnTheBoardAsThatFrameShowedIt) {
    std::optional<Vec2> pressed;
    Puzzle.Input->PointerDownInterceptor = [&](Vec2 world) {
        pressed = world;
        // Notes the point without claiming the press.
        return false;
    };
    // Read by a frame a quarter of a second after the one before began.
    const auto pressAt = [&](Vec2 screenPoint, std::optional<double> moment) {
        InputFeed::Press(screenPoint, 0, moment);
        Tick(1, 0.25f);
        InputFeed::CancelTouches();
        Tick();
        // Empties the note as it hands it over, so a later press that never reaches the
        // interceptor gives nullopt and not the point of the one before.
        return std::exchange(pressed, std::nullopt);
    };
    // Frames of a quarter of a second as the look returns, when the view eases fastest; the press comes down in the
    // middle of one, on the picture that the frame before left on the screen.
    Lens().PlayEntryZoomOutIntro(1, 1, 1.5f);
    // The look takes 1 second out, 1 second of holding and 1.5 seconds back, so 2.05 seconds is
    // just inside the return.
    RunFor(2.05f);
    ASSERT_TRUE(Lens().IsPlayingEntryZoomOutIntro());
    Tick(1, 0.25f);
    const Vec2 head = Arrow(10)->CurrentHeadPoint();
    const Vec2 at = OnScreen(head);
    Tick(1, 0.25f);
    // The two possible answers must lie well apart: the checks below allow 0.01, so a press read
    // against the wrong frame's camera cannot pass.
    ASSERT_GT(glm::distance(Puzzle.Input->ScreenToArrowWorld(at), head), 0.5f) << "the board has moved on";
    // The moment lies 0.1 seconds into a frame of 0.25, when the screen still showed the picture
    // in which the head was under this point. The press must therefore give the head, although the
    // camera has since moved on.
    const auto shown = pressAt(at, Time::UnscaledNow() + 0.1);
    ASSERT_TRUE(shown);
    EXPECT_LT(glm::distance(*shown, head), 0.01f);

    // Without a moment of its own, a press lands where the camera stands as its frame reads it.
    const Vec2 now = Puzzle.Input->ScreenToArrowWorld(at);
    const auto unstamped = pressAt(at, std::nullopt);
    ASSERT_TRUE(unstamped);
    EXPECT_LT(glm::distance(*unstamped, now), 0.01f);
}

TEST_F(Presentation, TheLogSaysWhatTheArrowInTheWayIsDoing) {
    // Takes the filter by value before it is changed and puts it back on leaving the scope, also
    // when an ASSERT returns early, so later tests log as before.
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    Log::SetFilter(LogLevel::Debug);
    // Arrow 0 holds 1 back, and 1 holds 3 back.
    TapArrow(1);
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "launches arrow 1, blocked by 0 (resting)"), 1);
    // The second message depends on arrow 1 still being on its way when arrow 3 is tapped.
    ASSERT_EQ(Arrow(1)->State(), ArrowState::Moving);
    TapArrow(3);
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "launches arrow 3, blocked by 1 (moving to a collision)"), 1);
}

TEST_F(Presentation, ArrowsInARowShareAGuideLine) {
    Puzzle.Input->SetAllPathPreviewEnabled(true);
    // The board starts with 11 arrows; two pairs that share a line each save one, which leaves 9.
    EXPECT_EQ(GuideLines(), 9u) << "0 and 1 share one, and so do 5 and 6";
    TapArrow(8);
    EXPECT_EQ(GuideLines(), 8u);
}

TEST_F(Presentation, ASecondFingerEndsAClaimedDragWhereItWasAndPinches) {
    std::vector<Vec2> ends;
    // Returning true claims the press, so the drag belongs to the handlers here and not to the
    // camera.
    Puzzle.Input->PointerDownInterceptor = [](Vec2) { return true; };
    Puzzle.Input->DragEndHandler = [&](Vec2 world) { ends.push_back(world); };
    const float rest = Zoom();
    InputFeed::Press(OnScreen({1, 1}));
    Tick();
    InputFeed::Move(OnScreen({2, 3}));
    Tick();
    InputFeed::Press(OnScreen({6, 3}), 1);
    Tick();
    // The second finger goes from 4 units away from the first to 1 unit away. Fingers closing in
    // make the view wider, so the size must grow.
    InputFeed::Move(OnScreen({3, 3}), 1);
    Tick(2);
    // Exactly one end, at the first finger's last place: the pinch that follows must not end the
    // drag again.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT(glm::distance(ends[0], Vec2(2, 3)), 0.01f);
    EXPECT_GT(Zoom(), rest + 1);
}

TEST_F(Presentation, TheCameraSpringsBackAndObeysItsLock) {
    Lens().HandlePanDelta({-100, 0});
    RunFor(3);
    // The pan asks for far more than the board allows. Once it has sprung back, the right edge of
    // the view rests 4 units beyond the board.
    EXPECT_NEAR(Puzzle.Camera->WorldRect().Max.x, Puzzle.Board->Bounds().Max.x + 4, 0.05f);
    const float rest = Zoom();
    Lens().SetInputLocked(true);
    // A negative wheel delta zooms out, so without the lock the size would have grown within the
    // second that follows.
    Lens().HandleMouseZoomDelta(-5);
    RunFor(1);
    EXPECT_NEAR(Zoom(), rest, 0.001f);
}

TEST_F(Presentation, ACancelledMoveFreesTheCameraButNotFromALaterMove) {
    CancellationSource cancel;
    const auto first = Completes(Lens().PlayFocusOnWorldPositionAsync({0, 0}, 1, cancel.Token()));
    const Vec2 middle = Puzzle.Board->Bounds().Center();
    // Takes the camera over from the first move. Cancelling the first one's token afterwards must
    // end that task as not completed and leave this move to arrive exactly at the middle.
    const auto second = Lens().PlayFocusOnWorldPositionAsync(middle, 1);
    cancel.Cancel();
    EXPECT_FALSE(Await(first));
    Await(second);
    EXPECT_EQ(Eye(), middle);

    // Restart gives a token for a new round, since the source has already been cancelled once.
    const auto third = Completes(Lens().PlayCenteringAsync(1, cancel.Restart()));
    Tick(5);
    cancel.Cancel();
    // The move was cut off after five frames. If it still held the camera, the wheel could not
    // take the view to its widest size.
    Lens().HandleMouseZoomDelta(-100);
    RunFor(2);
    EXPECT_NEAR(Zoom(), Lens().GetMaxOrthoSize(), 0.01f);
}

TEST_F(Presentation, AFocusGlidesOnceToWhereTheCameraMayRestAfterAPan) {
    Lens().HandlePanDelta({-30, 0});
    Tick(3);
    // x = 40 lies far beyond the board, so the glide has to aim at the nearest place where the
    // camera may rest, and not overshoot and spring back.
    const auto focus = Lens().PlayFocusOnWorldPositionAsync({40, 4}, 0.5f);
    std::vector<float> steps;
    for (Vec2 last = Eye(); steps.size() < 60; last = Eye()) {
        Tick();
        steps.push_back(glm::distance(Eye(), last));
    }
    // Slowing all the way, with no leap once the move ends, and no spring back from beyond the board.
    EXPECT_TRUE(std::ranges::is_sorted(steps, std::greater<>())) << testing::PrintToString(steps);
    EXPECT_EQ(steps.back(), 0);
    EXPECT_LT(Eye().x, 40);
}

TEST_F(Presentation, TheIntroPullsBackHoldsAndReturns) {
    const float rest = Zoom();
    Lens().PlayEntryZoomOutIntro(1, 1, 1.5f);
    // Falls in the middle of the hold, which lasts from 1 to 2 seconds.
    RunFor(1.5f);
    EXPECT_EQ(Zoom(), Lens().GetMaxOrthoSize());
    // Brings the total to 3.6 seconds, just past the 1 + 1 + 1.5 that the look takes.
    RunFor(2.1f);
    EXPECT_FALSE(Lens().IsPlayingEntryZoomOutIntro());
    EXPECT_NEAR(Zoom(), rest, 0.01f);
}

TEST_F(Presentation, ABumpThatCutsTheLookShortLeavesTheViewAtItsSettledSize) {
    const float rest = Zoom();
    const Vec2 middle = Eye();
    Lens().PlayEntryZoomOutIntro(1, 1, 1.5f);
    RunFor(1.5f);
    ASSERT_EQ(Zoom(), Lens().GetMaxOrthoSize());
    // Held back by 0, it bumps at once, and the bump nudges the camera.
    TapArrow(1);
    RunFor(0.5f);
    EXPECT_FALSE(Lens().IsPlayingEntryZoomOutIntro());
    EXPECT_NEAR(Zoom(), rest, 0.02f);
    EXPECT_NEAR(glm::distance(Eye(), middle), 0, 0.01f);
}

TEST_F(Presentation, ANudgeComesBackToWhereTheBoardWasOnTheScreenAfterThePictureGrew) {
    // The picture grows to twice its height downwards while the camera is nudged: the board stays where it was on the
    // screen, at the same scale, as it would without the nudge.
    const Rect from{{0, 100}, {900, 700}}, to{{0, 100}, {900, 1300}};
    const Vec2 middle = Eye();
    const float rest = Zoom();
    const Task<> nudge = Lens().PlayNudgeAsync({1, 0}, 0.5f, 0.2f);
    // Leaves the nudge under way, so the view is off its resting place when the picture changes.
    Tick(3);
    Lens().KeepPlaceOnScreen(from, to);
    Await(nudge);
    RunFor(0.5f);
    EXPECT_NEAR(Zoom(), 2 * rest, 0.01f);
    EXPECT_NEAR(Eye().x, middle.x, 0.01f);
    EXPECT_NEAR(Eye().y, middle.y + rest, 0.01f) << "the old picture's middle lies half its height above the new one's";
}

TEST_F(Presentation, TheCameraIsAtRestOnlyOnceAPanALookOrAMoveHasEnded) {
    RunFor(3);
    EXPECT_TRUE(Lens().HasReachedTarget());
    const auto isAtRestAfter = [&](Seconds seconds) {
        RunFor(seconds);
        return Lens().HasReachedTarget();
    };
    Lens().HandlePanDelta({-30, 0});
    EXPECT_FALSE(isAtRestAfter(0.1f));
    EXPECT_TRUE(isAtRestAfter(3));
    Lens().PlayEntryZoomOutIntro(1, 1, 1.5f);
    // At 3 seconds the look is still returning; one second more takes it past its end at 3.5.
    EXPECT_FALSE(isAtRestAfter(3));
    EXPECT_TRUE(isAtRestAfter(1));
    const auto focus = Lens().PlayFocusOnWorldPositionAsync({0, 0}, 0.5f);
    EXPECT_FALSE(isAtRestAfter(0.1f));
    Await(focus);
    // No frame runs after the await, so the camera must count as at rest as soon as the move ends.
    EXPECT_TRUE(Lens().HasReachedTarget());
}

/// Where the camera stands after a hand or a move has had it for some frames, as it stood before its sums moved to the
/// engine: centre, size, widest size and the width of a fit, each to the last bit.
struct CameraCase {
    const char* Name;
    // Starts the hand or the move. Tasks go into the list, which the test keeps until its checks
    // are done, so a move is not dropped while its frames run.
    std::function<void(ArrowCameraController&, std::vector<Task<>>&)> Act;
    // Frames run after Act; a small number catches the view midway, a large one such as 120 lets
    // it settle.
    int Frames;
    Vec2 Eye;
    float Zoom;
    float Widest;
    float FittedWidth;

    // Found by googletest when it prints the parameter, so a failure names the case.
    friend void PrintTo(const CameraCase& row, std::ostream* out) { *out << row.Name; }
};

class CameraFigures : public Presentation, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraFigures, StayToTheLastBit) {
    const CameraCase& row = GetParam();
    std::vector<Task<>> moves;
    row.Act(Lens(), moves);
    Tick(row.Frames);
    const float fittedWidth = Lens().GetFittedWorldViewRect().Width();
    // Compares the patterns and not the values, which is stricter than ==: 0 and -0 would count as
    // different.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    // Nine significant digits tell any two floats apart. The figures come in the order in which a
    // case lists them, so a failure shows the whole row at once.
    const std::string seen = fmt::format("{{{:.9g}f, {:.9g}f}}, {:.9g}f, {:.9g}f, {:.9g}f", Eye().x, Eye().y, Zoom(),
                                         Lens().GetMaxOrthoSize(), fittedWidth);
    EXPECT_EQ(bits(Eye().x), bits(row.Eye.x)) << seen;
    EXPECT_EQ(bits(Eye().y), bits(row.Eye.y)) << seen;
    EXPECT_EQ(bits(Zoom()), bits(row.Zoom)) << seen;
    EXPECT_EQ(bits(Lens().GetMaxOrthoSize()), bits(row.Widest)) << seen;
    EXPECT_EQ(bits(fittedWidth), bits(row.FittedWidth)) << seen;
}

using Moves = std::vector<Task<>>;

INSTANTIATE_TEST_SUITE_P(
    Hands, CameraFigures,
    testing::Values(CameraCase{"Fitted", [](ArrowCameraController&, Moves&) {}, 0, {3.f, 4.f}, 5.5f, 30.f, 8.25f},
                    CameraCase{"PanMidway",
                               [](ArrowCameraController& lens, Moves&) { lens.HandlePanDelta({-2, 1}); },
                               4,
                               {3.60863638f, 3.69568181f},
                               5.5f,
                               30.f,
                               8.25f},
                    CameraCase{"PanPastTheEdgeSpringingBack",
                               [](ArrowCameraController& lens, Moves&) { lens.HandlePanDelta({-100, 0}); },
                               8,
                               {5.95051289f, 4.f},
                               5.5f,
                               30.f,
                               8.25f},
                    CameraCase{"PanPastTheEdgeHeld",
                               [](ArrowCameraController& lens, Moves&) {
                                   // The hand counts as still on the view, unlike in the case
                                   // before, so this pins the pull past the edge while it is held.
                                   lens.SetInteracting(true);
                                   lens.HandlePanDelta({-100, 30});
                               },
                               8,
                               {4.9697175f, 2.3462584f},
                               5.5f,
                               30.f,
                               8.25f},
                    CameraCase{"WheelOutMidway",
                               [](ArrowCameraController& lens, Moves&) { lens.HandleMouseZoomDelta(-2); },
                               4,
                               {3.f, 4.f},
                               6.41295433f,
                               30.f,
                               8.25f},
                    CameraCase{"WheelOutToTheLimit",
                               [](ArrowCameraController& lens, Moves&) { lens.HandleMouseZoomDelta(-100); },
                               120,
                               {3.f, 4.f},
                               30.f,
                               30.f,
                               8.25f},
                    CameraCase{"WheelInTowardsTheLimit",
                               [](ArrowCameraController& lens, Moves&) {
                                   // Starts far out and without easing, so that after six frames
                                   // the view is still on its way in, at about 12.8.
                                   lens.SetOrthoSize(20, true);
                                   lens.HandleMouseZoomDelta(100);
                               },
                               6,
                               {3.f, 4.f},
                               12.8145247f,
                               30.f,
                               8.25f},
                    CameraCase{"WheelOutToTheWidthOfTheBoard",
                               [](ArrowCameraController& lens, Moves&) {
                                   // Swaps the usual widest size of 30 for one taken from the
                                   // board, here 8, so the same wheel turn as above stops much
                                   // sooner.
                                   lens.SetRuntimeLimitZoomByBoundsOverride(true);
                                   lens.HandleMouseZoomDelta(-100);
                               },
                               120,
                               {3.f, 4.f},
                               8.f,
                               8.f,
                               8.25f},
                    CameraCase{"PinchFollowsAtOnce",
                               [](ArrowCameraController& lens, Moves&) {
                                   lens.SetInteracting(true);
                                   // The size goes from 5.5 to 10 within two frames, whereas the
                                   // wheel case above has gained less than 1 after four.
                                   lens.HandlePinchZoomDelta(-150);
                               },
                               2,
                               {3.f, 4.f},
                               10.f,
                               30.f,
                               8.25f},
                    CameraCase{"GlidingToAFocus",
                               [](ArrowCameraController& lens, Moves& moves) {
                                   moves.push_back(lens.PlayFocusOnWorldPositionAsync({40, 4}, 0.5f));
                               },
                               10,
                               {3.91829634f, 4.f},
                               6.57134581f,
                               30.f,
                               8.25f},
                    CameraCase{"Nudged",
                               [](ArrowCameraController& lens, Moves& moves) {
                                   // Equal parts in x and y must move the centre equally: both
                                   // gain 1.30509233.
                                   moves.push_back(lens.PlayNudgeAsync({1, 1}, 2, 0.6f));
                               },
                               12,
                               {4.30509233f, 5.30509233f},
                               5.5f,
                               30.f,
                               8.25f},
                    CameraCase{"ZoomingToTheCentreAfterAPan",
                               [](ArrowCameraController& lens, Moves& moves) {
                                   // Moves the view off its fitted size and place first, so the
                                   // case shows the zoom bringing the centre back to {3, 4} from
                                   // elsewhere.
                                   lens.SetOrthoSize(4, true);
                                   lens.HandlePanDelta({3, -2});
                                   moves.push_back(lens.PlayZoomToCenterAsync(1.5f, 1, 0.5f));
                               },
                               20,
                               {3.f, 4.f},
                               5.15500021f,
                               30.f,
                               8.25f},
                    CameraCase{"PullingBackForTheIntro",
                               [](ArrowCameraController& lens, Moves&) { lens.PlayEntryZoomOutIntro(1, 1, 1.5f); },
                               20,
                               {3.f, 4.f},
                               5.80246925f,
                               30.f,
                               8.25f},
                    CameraCase{"InAModesWidestView",
                               [](ArrowCameraController& lens, Moves&) { lens.ApplyModeOverrides(12, 0.1f, false); },
                               3,
                               {3.f, 4.f},
                               12.f,
                               12.f,
                               18.f},
                    CameraCase{"FramedWithRoomToSpare",
                               [](ArrowCameraController& lens, Moves&) { lens.SetFraming(2, 6); },
                               3,
                               {3.f, 4.f},
                               6.66666651f,
                               30.f,
                               10.f},
                    CameraCase{"BackWithinLimitsAfterTheBoardChanged",
                               [](ArrowCameraController& lens, Moves&) {
                                   lens.SetOrthoSize(30, true);
                                   lens.HandlePanDelta({-20, 0});
                                   // With false the size of 30 stays, being within the limit,
                                   // while the centre is back at {3, 4} after a single frame.
                                   lens.RefreshForBoardChange(false);
                               },
                               1,
                               {3.f, 4.f},
                               30.f,
                               30.f,
                               8.25f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Presentation, OnlyABumpThatCostsALifeBlinksAndTheStruckArrowRecovers) {
    int blinks = 0;
    // Adds 1 for a request to turn the frame on and 0 for one to turn it off.
    const auto watch = Puzzle.Feedback->OnFrameBlinkRequested.Watch([&](bool isOn) { blinks += isOn; });
    for (int i = 0; i < 2; ++i) {
        TapArrow(1);
        // Waits for the struck arrow to change colour, so the bump has really happened before the
        // next tap.
        EXPECT_TRUE(RunUntil([&] { return Arrow(0)->GetVisualColor() != Arrow(0)->OriginalColor(); }, 1));
        RunFor(0.3f);
    }
    RunFor(2);
    // Three for the two bumps together: had both blinked alike, the total would be even.
    EXPECT_EQ(blinks, 3);
    EXPECT_EQ(Arrow(0)->GetVisualColor(), Arrow(0)->OriginalColor());
    EXPECT_EQ(Arrow(1)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor);
}

TEST_F(Presentation, TheLastFailureFadesTheBoardAndClosesIn) {
    TapArrow(1);
    RunFor(1);
    const float rest = Zoom();
    Await(Puzzle.Feedback->PlayFinalFailureSequenceAsync(), 2.2f);
    EXPECT_NEAR(Zoom(), rest / 3, 0.2f);
    EXPECT_EQ(Arrow(0)->GetVisualColor().A, 0);
    // Arrow 0 is no longer visible, and a press where it lies must not find it either.
    EXPECT_FALSE(Puzzle.Input->FindBestArrowForClick({0, 8}));
    // A hint that ends behind the loss paints its colours again, but the struck arrow stays gone.
    Game().StopHintPresentation();
    EXPECT_EQ(Arrow(1)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor.WithAlpha(0));
}

// The close-up of the last failure keeps the grown cat whole, however close the view stood, on a narrow screen too.
TEST_F(Presentation, TheCloseUpNeverCutsOffWhatItMustShow) {
    const float rest = Zoom();
    const Vec2 middle = Eye();
    // The cat spans 0.75 of the resting half width. A view a third as large reaches 0.333 to
    // either side, less than the 0.375 needed even when centred on the cat, so the close-up must
    // stop wider than asked.
    const Rect cat{middle - Vec2(0.3f * rest * Puzzle.Camera->Aspect(), 0.2f * rest),
                   middle + Vec2(0.45f * rest * Puzzle.Camera->Aspect(), 0.25f * rest)};
    Await(Lens().PlayZoomToCenterAsync(1.f / 3, 2, 0.28f, {}, cat), 2.2f);
    const Vec2 reach(Zoom() * Puzzle.Camera->Aspect(), Zoom());
    const Rect view{Eye() - reach, Eye() + reach};
    EXPECT_TRUE(view.Contains(cat.Min) && view.Contains(cat.Max))
        << view.Min.x << ".." << view.Max.x << " shows " << cat.Min.x << ".." << cat.Max.x;
    // Keeps the test from passing with a camera that simply never closed in.
    EXPECT_LT(Zoom(), rest * 0.6f);
}

}  // namespace
}  // namespace qm
