/*
 * Drives a spinner, a bouncing marker and a tutorial arrow through simulated frames and checks
 * their rotation, position, scale and alpha. The tests build a widget from markup, let time run,
 * then hide it or change its condition to see it restart or return to rest. The arrow tests call
 * StartSave before showing anything, because the arrow follows tutorial progress.
 */
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/CanvasTest.h"
#include "support/TestTables.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"

namespace qm {
namespace {

class IndicatorsTest : public CanvasTest {
protected:
    // Scaled time stands still in these tests, so the animations pass only if they run on unscaled
    // time.
    IndicatorsTest() { Time::SetScale(0); }

    static void StartSave() {
        LoadTables({});
        SaveDataController::Instance();
    }
};

TEST_F(IndicatorsTest, ASpinnerMakesWholeTurnsEachTimeItIsShown) {
    const auto spinner = Make("<LoadingSpinner/>");
    for (int showing = 0; showing < 2; ++showing) {
        spinner->SetActive(true);
        RunFor(1.25f);
        spinner->SetActive(false);
        RunFor(0.1f);
        // The net angle is a quarter turn, since -450 and -90 are the same rotation. An angle
        // carried over from the first showing would leave the second near -180.
        EXPECT_NEAR(spinner->LocalRotation().z, -90, 7);
    }
}

TEST_F(IndicatorsTest, AMarkerLandsBobsAndIsPutBack) {
    const auto marker = Make(R"(<WorldBounceIndicator position="1 2" scale="0.5"/>)");
    EXPECT_EQ(marker->LocalScale().x, 1.5f);
    RunFor(0.45f);
    EXPECT_NEAR(marker->LocalPosition().y, 14, 0.1f);
    EXPECT_EQ(marker->LocalScale().x, 0.5f);

    // Reactivating restarts the landing, so switching off three ticks later interrupts it and must
    // still restore y 2 and scale 0.5.
    marker->SetActive(false);
    marker->SetActive(true);
    Tick(3);
    marker->SetActive(false);
    EXPECT_NEAR(marker->LocalPosition().y, 2, 0.001f);
    EXPECT_EQ(marker->LocalScale().x, 0.5f);
}

TEST_F(IndicatorsTest, TheArrowPointsAfterADelayUntilItsStepIsDone) {
    StartSave();
    Show(R"(<Canvas name="Window" order="110">
              <Image name="Arrow" size="150">
                <Canvas/><TutorialArrowIndicator targetTutorialIndex="1" sortingCanvas="." appearScaleMultiplier="2"/>
              </Image>
            </Canvas>)");
    const auto arrow = Get<TutorialArrowIndicator>("Arrow");
    const auto alpha = [] { return Get<CanvasGroup>("Arrow")->Alpha(); };
    RunFor(0.15f);
    EXPECT_EQ(alpha(), 0);
    ASSERT_TRUE(RunUntil([&] { return alpha() == 1; }, 0.1f));
    EXPECT_GT(Named("Arrow")->LocalScale().x, 4);
    EXPECT_EQ(Get<Canvas>("Arrow")->SortingOrder(), 111);

    Tick(10);
    arrow->SetContextVisible(false);
    EXPECT_EQ(alpha(), 0);
    EXPECT_TRUE(IsAt("Arrow", Middle - 75.f, {150, 150}));
    // Becoming visible again starts the delay anew, so alpha stays 0 at first.
    arrow->SetContextVisible(true);
    EXPECT_EQ(alpha(), 0);
    RunFor(0.3f);
    EXPECT_EQ(alpha(), 1);

    GameLogic::TutorialProgress().TryMarkTutorialCompleted(1);
    RunFor(0.25f);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(IndicatorsTest, AnArrowOnAnotherObjectIsSwitchedOnAndOff) {
    StartSave();
    Show(R"(<TutorialArrowIndicator name="Watcher" targetObject="Arrow" showDelaySeconds="0" pingPongDistance="0">
              <Image name="Arrow" size="150" active="false"/>
            </TutorialArrowIndicator>)");
    // With no ping-pong distance the arrow rests at its layout position, which makes the exact
    // comparison possible.
    RunFor(0.7f);
    EXPECT_TRUE(Named("Arrow")->IsActive());
    EXPECT_TRUE(IsAt("Arrow", Middle - 75.f, {150, 150}));
    // The target is switched off inside this call; no tick runs before the check.
    Get<TutorialArrowIndicator>("Watcher")->SetTargetTutorialIndex(-3);
    EXPECT_FALSE(Named("Arrow")->IsActive());
}

}  // namespace
}  // namespace qm
