#include <gmock/gmock.h>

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

    Handle<ArrowInputController> Input;
};

class Presentation : public PuzzleTest {
protected:
    Presentation() {
        Enter(4);
        const auto canvas = Make(R"(<Object><Canvas/><RawImage name="View" at="0 -100" size="900 1200"/></Object>)");
        canvas->AddComponent<GameViewHost>()->Input = Puzzle.Input;
        Puzzle.Camera->SetTargetTexture(std::make_shared<RenderTexture>(Vec2Int(300, 400)));
        Puzzle.Input->SetRenderTextureInput(canvas->GetComponentInChildren<RawImage>(), Puzzle.CameraController);
        Lens().RefreshForBoardChange(true);
        Puzzle.Feedback->Initialize(Puzzle.GameController, Puzzle.CameraController);
        Game().OnArrowCollisionFailed.Subscribe(Puzzle.Feedback.Get(),
                                                &ArrowFeedbackController::HandleArrowCollisionFailed);
        RunFor(1);
    }

    ArrowCameraController& Lens() const { return *Puzzle.CameraController; }
    Vec2 Eye() const { return Puzzle.Camera->Object().Position(); }
    float Zoom() const { return Puzzle.Camera->OrthographicSize(); }
    static size_t GuideLines() {
        return Scenes::FindObject("PathPreview")->GetComponentsInChildren<LineRenderer>().size();
    }

    /// Presses arrow 0, waits, slides sideways twice and lets go.
    void Slide(Seconds hold, float pixels) {
        const Vec2 start = OnScreen({1, 8});
        InputFeed::Press(start);
        RunFor(hold);
        for (const float stride : {1.f, 2.f}) {
            InputFeed::Move(start + Vec2(pixels * stride, 0));
            Tick();
        }
        InputFeed::Release();
        RunFor(0.5f);
    }
};

TEST_F(Presentation, ADragPansAndAWobbleIsStillATap) {
    const Vec2 rest = Eye();
    Slide(0.05f, 40);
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
    InputFeed::CancelTouches();
    Tick(2);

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

TEST_F(Presentation, ArrowsInARowShareAGuideLine) {
    Puzzle.Input->SetAllPathPreviewEnabled(true);
    EXPECT_EQ(GuideLines(), 9u) << "0 and 1 share one, and so do 5 and 6";
    TapArrow(8);
    EXPECT_EQ(GuideLines(), 8u);
}

TEST_F(Presentation, ASecondFingerEndsAClaimedDragWhereItWasAndPinches) {
    std::vector<Vec2> ends;
    Puzzle.Input->PointerDownInterceptor = [](Vec2) { return true; };
    Puzzle.Input->DragEndHandler = [&](Vec2 world) { ends.push_back(world); };
    const float rest = Zoom();
    InputFeed::Press(OnScreen({1, 1}));
    Tick();
    InputFeed::Move(OnScreen({2, 3}));
    Tick();
    InputFeed::Press(OnScreen({6, 3}), 1);
    Tick();
    InputFeed::Move(OnScreen({3, 3}), 1);
    Tick(2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_LT(glm::distance(ends[0], Vec2(2, 3)), 0.01f);
    EXPECT_GT(Zoom(), rest + 1);
}

TEST_F(Presentation, TheCameraSpringsBackAndObeysItsLock) {
    Lens().HandlePanDelta({-100, 0});
    RunFor(3);
    EXPECT_NEAR(Puzzle.Camera->WorldRect().Max.x, Puzzle.Board->Bounds().Max.x + 4, 0.05f);
    const float rest = Zoom();
    Lens().SetInputLocked(true);
    Lens().HandleMouseZoomDelta(-5);
    RunFor(1);
    EXPECT_NEAR(Zoom(), rest, 0.001f);
}

TEST_F(Presentation, ACancelledMoveFreesTheCameraButNotFromALaterMove) {
    CancellationSource cancel;
    const auto first = Completes(Lens().PlayFocusOnWorldPositionAsync({0, 0}, 1, cancel.Token()));
    const Vec2 middle = Puzzle.Board->Bounds().Center();
    const auto second = Lens().PlayFocusOnWorldPositionAsync(middle, 1);
    cancel.Cancel();
    EXPECT_FALSE(Await(first));
    Await(second);
    EXPECT_EQ(Eye(), middle);

    const auto third = Completes(Lens().PlayCenteringAsync(1, cancel.Restart()));
    Tick(5);
    cancel.Cancel();
    Lens().HandleMouseZoomDelta(-100);
    RunFor(2);
    EXPECT_NEAR(Zoom(), Lens().GetMaxOrthoSize(), 0.01f);
}

TEST_F(Presentation, AFocusGlidesOnceToWhereTheCameraMayRestAfterAPan) {
    Lens().HandlePanDelta({-30, 0});
    Tick(3);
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
    RunFor(1.5f);
    EXPECT_EQ(Zoom(), Lens().GetMaxOrthoSize());
    RunFor(2.1f);
    EXPECT_FALSE(Lens().IsPlayingEntryZoomOutIntro());
    EXPECT_NEAR(Zoom(), rest, 0.01f);
}

TEST_F(Presentation, OnlyABumpThatCostsALifeBlinksAndTheStruckArrowRecovers) {
    int blinks = 0;
    const auto watch = Puzzle.Feedback->OnFrameBlinkRequested.Watch([&](bool isOn) { blinks += isOn; });
    for (int i = 0; i < 2; ++i) {
        TapArrow(1);
        EXPECT_TRUE(RunUntil([&] { return Arrow(0)->GetVisualColor() != Arrow(0)->OriginalColor(); }, 1));
        RunFor(0.3f);
    }
    RunFor(2);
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
    EXPECT_FALSE(Puzzle.Input->FindBestArrowForClick({0, 8}));
    // A hint that ends behind the loss paints its colours again, but the struck arrow stays gone.
    Game().StopHintPresentation();
    EXPECT_EQ(Arrow(1)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor.WithAlpha(0));
}

}  // namespace
}  // namespace qm
