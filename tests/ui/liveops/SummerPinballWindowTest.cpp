#include <gmock/gmock.h>

#include "engine/Application.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"
#include "events/pinball/scene/SummerPinballPieces.h"
#include "events/pinball/scene/SummerPinballSceneController.h"
#include "events/pinball/windows/SummerPinballGameTab.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// Summer Pinball on 10 June 2026 with its slot open, its guide seen, and the window over the main screen.
class SummerPinballWindow : public WindowTest {
protected:
    SummerPinballWindow()
        : WindowTest(
              {{"data_feature_unlock",
                "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot3,Always,0\nSeasonPass,Always,0\n"}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
        FirstEntryGuide::TryConsume("HasShownLiveOpsEventGuide_5");
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }

    /// Without waiting for the board, the window is taken as it shows, while the board's scene is still loading.
    void OpenPinball(int beachBalls, bool waitForBoard = true) {
        Frame.AddToken(Pinball.EventIndex, beachBalls);
        Window = waitForBoard ? Open<LiveOpsEventWindow_5>(WindowIds::LiveOpsEvent5)
                              : Await(UI().Push<LiveOpsEventWindow_5>(WindowIds::LiveOpsEvent5));
        ASSERT_TRUE(Window);
        Tab = Window->GameTab() ? Window->GameTab()->GetComponent<SummerPinballGameTab>() : nullptr;
        ASSERT_TRUE(Tab);
        if (!waitForBoard) return;
        ASSERT_TRUE(RunUntil([&] { return Tab->SceneController() != nullptr; }));
        Tick();
    }
    Handle<SummerPinballGameBoard> Board() const { return Tab->SceneController()->Board(); }
    void Fire() { Tap("FireButton"); }
    int Seashells() const { return Pinball.GetSeasonToken(); }
    int BeachBalls() const { return Pinball.GetBeachBallCount(); }
    /// What the outlets that the balls landed in pay, as the board reports them.
    int LandedPay() const {
        int paid = 0;
        for (const int outlet : Landed) paid += Pays(outlet);
        return paid;
    }
    static int Pays(int outlet) {
        static constexpr int Amounts[] = {50, 20, 10, 5, 10, 20, 50};
        return Amounts[outlet];
    }
    void WatchLandings() {
        LandingWatch = Board()->OnOutletResolved.Watch([this](int, int outlet) { Landed.push_back(outlet); });
    }
    static bool BoardSceneLoaded() {
        return Scenes::Find(SummerPinballGameTab::SceneName) &&
               Scenes::Find(SummerPinballGameTab::SceneName)->IsLoaded();
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    SummerPinballEventLogic& Pinball = GameLogic::SummerPinball();
    Handle<LiveOpsEventWindow_5> Window;
    Handle<SummerPinballGameTab> Tab;
    std::vector<int> Landed;
    Subscription LandingWatch;
};

TEST_F(SummerPinballWindow, EachTapFiresABallWhoseLandingPaysItsOutletOnce) {
    OpenPinball(6);
    WatchLandings();
    const auto gauge = Window->MilestoneProgressSlider();
    for (int shot = 0; shot < 6; ++shot) {
        const float filled = gauge->Value();
        Fire();
        // Every shot moves the track and its count on, milestone or not.
        EXPECT_GT(gauge->Value(), filled) << shot;
        EXPECT_EQ(TextOf("ShotCountText"), std::to_string(shot + 1));
        RunFor(0.4f);
    }
    EXPECT_EQ(BeachBalls(), 0);
    EXPECT_EQ(Pinball.GetCumulativeShots(), 6);
    ASSERT_TRUE(RunUntil([&] { return Landed.size() == 6; }, 20));
    EXPECT_EQ(Seashells(), LandedPay());

    // Without a beach ball the tap shows where to get more, and fires nothing.
    Fire();
    Settle();
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::TooltipBubble));
    EXPECT_EQ(Pinball.GetCumulativeShots(), 6);
}

TEST_F(SummerPinballWindow, APauseSettlesTheBallsInFlightAndTheirLandingsPayNothingMore) {
    OpenPinball(3);
    WatchLandings();
    Fire();
    RunFor(0.2f);
    Fire();
    RunFor(0.2f);
    ASSERT_EQ(Board()->ActiveBallCount(), 2);
    Application::SetPaused(true);
    const int settled = Seashells();
    EXPECT_GT(settled, 0);
    Application::SetPaused(false);
    // The balls fly on, land, and show their effects without paying again.
    ASSERT_TRUE(RunUntil([&] { return Landed.size() == 2; }, 20));
    EXPECT_EQ(Seashells(), settled);
    EXPECT_EQ(Seashells(), LandedPay());
    EXPECT_TRUE(Tab->SettledInFlightShotIds().empty());
    // A shot fired after the pause pays on landing as usual.
    Fire();
    ASSERT_TRUE(RunUntil([&] { return Landed.size() == 3; }, 20));
    EXPECT_EQ(Seashells(), LandedPay());
}

TEST_F(SummerPinballWindow, LeavingTheGameTabPaysTheBallsInFlightAtOnce) {
    OpenPinball(2);
    WatchLandings();
    Fire();
    RunFor(0.2f);
    Fire();
    RunFor(0.2f);
    Click("ShopTabButton");
    EXPECT_GT(Seashells(), 0);
    const int paid = Seashells();
    EXPECT_FALSE(Board()->Object().IsActive());
    RunFor(8);
    EXPECT_TRUE(Landed.empty());
    Click("GameTabButton");
    EXPECT_TRUE(Board()->Object().IsActive());
    EXPECT_EQ(Board()->ActiveBallCount(), 0);
    EXPECT_EQ(Seashells(), paid);
}

TEST_F(SummerPinballWindow, AHideDuringTheSceneLoadUnloadsTheSceneOnceTheLoadEnds) {
    OpenPinball(1, false);
    ASSERT_TRUE(Tab->IsSceneLoaded());
    ASSERT_FALSE(Tab->SceneController());
    Window->ClosePopAsync().Forget();
    Settle();
    EXPECT_FALSE(Tab->IsSceneLoaded());
    RunFor(1);
    EXPECT_FALSE(BoardSceneLoaded());
    EXPECT_FALSE(Scenes::FindComponent<SummerPinballSceneController>(Inactive::Include));

    // The next showing loads a single board again.
    OpenPinball(0);
    EXPECT_EQ(Scenes::FindComponents<SummerPinballGameBoard>(Inactive::Include).size(), 1u);
}

// Closing the window while the board loaded and opening it again at once used to bind both boards, and to leave the
// first loaded after the close, drawn over the town.
TEST_F(SummerPinballWindow, AWindowClosedAndOpenedAgainWhileTheBoardLoadsLeavesOneBoardAndNoneOnceClosed) {
    OpenPinball(1, false);
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent5, false));
    OpenPinball(0);
    RunFor(1);
    EXPECT_EQ(LoadedScenes(SummerPinballGameTab::SceneName), 1);
    EXPECT_EQ(Scenes::FindComponents<SummerPinballGameBoard>(Inactive::Include).size(), 1u);
    Window->ClosePopAsync().Forget();
    Settle();
    RunFor(1);
    EXPECT_EQ(LoadedScenes(SummerPinballGameTab::SceneName), 0);
}

TEST_F(SummerPinballWindow, ATapThatCannotBecomeABallSpendsNothing) {
    TestLog::AllowErrors("no layout");
    OpenPinball(3, false);
    // Before the board is there.
    ASSERT_FALSE(Tab->SceneController());
    Tab->HandleFireClicked();
    EXPECT_EQ(BeachBalls(), 3);
    ASSERT_TRUE(RunUntil([&] { return Tab->SceneController() != nullptr; }));
    Settle();
    // A board that has lost its launcher cannot make a ball either.
    Board()->Shooter()->DestroyNow();
    Fire();
    EXPECT_EQ(BeachBalls(), 3);
    EXPECT_EQ(Pinball.GetCumulativeShots(), 0);
    EXPECT_GE(TestLog::Count(LogLevel::Warning, "준비되지 않아"), 2);
}

TEST_F(SummerPinballWindow, TheHundredthShotRollsTheTrackOverUntilTheNextShotCutsItShort) {
    OpenPinball(3);
    Pinball.GetOrCreateProgress()->CumulativeShots = 99;
    Window->RefreshMilestones();
    const auto slider = Window->MilestoneProgressSlider();
    const Vec3 trackScale = slider->Object().LocalScale();
    Fire();
    ASSERT_TRUE(Tab->IsCycleRolloverPlaying());
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    // Cut short in the middle of its pop: the gauge shows the new cycle's first shot, at its own scale.
    Fire();
    EXPECT_FALSE(Tab->IsCycleRolloverPlaying());
    EXPECT_EQ(slider->Object().LocalScale(), trackScale);
    EXPECT_EQ(Pinball.GetCumulativeShots(), 1);
    EXPECT_LT(slider->Value(), 0.2f);
    EXPECT_EQ(TextOf("ShotCountText"), "1");
    for (const auto& cell : Window->MilestoneCells()) EXPECT_EQ(cell->Object().LocalScale(), Vec3(1));

    // Left alone, it holds the full gauge, then rewinds it and comes to rest.
    Pinball.GetOrCreateProgress()->CumulativeShots = 99;
    Fire();
    RunFor(1);
    EXPECT_TRUE(Tab->IsCycleRolloverPlaying());
    RunFor(1.5f);
    EXPECT_FALSE(Tab->IsCycleRolloverPlaying());
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_EQ(slider->Object().LocalScale(), trackScale);
}

TEST_F(SummerPinballWindow, TheJackpotOutletAndACompletedCycleBurstTheConfetti) {
    OpenPinball(3);
    const auto confetti = Get<ParticleSystem>("CelebrationConfettiParticle");
    ASSERT_TRUE(confetti);
    const auto bursts = [&] { return RunUntil([&] { return confetti->ParticleCount() > 0; }, 0.5f); };
    const auto settles = [&] { return RunUntil([&] { return confetti->ParticleCount() == 0; }, 5); };
    EXPECT_FALSE(bursts()) << "nothing as the window opens";

    // Landings as the board reports them: the middle outlet pays 5, an end one the table's largest amount.
    Board()->OnOutletResolved.Raise(-1, 3);
    EXPECT_FALSE(bursts());
    Board()->OnOutletResolved.Raise(-1, 0);
    EXPECT_TRUE(bursts());
    // A second jackpot plays it again from the start.
    ASSERT_TRUE(settles());
    Board()->OnOutletResolved.Raise(-1, 6);
    EXPECT_TRUE(bursts());

    ASSERT_TRUE(settles());
    Pinball.GetOrCreateProgress()->CumulativeShots = 99;
    Window->RefreshMilestones();
    Fire();
    ASSERT_TRUE(Tab->IsCycleRolloverPlaying());
    EXPECT_TRUE(bursts());
}

TEST_F(SummerPinballWindow, TheCameraFitsTheBoardIntoTheViewportAndRefitsOnAResize) {
    OpenPinball(1);
    ASSERT_EQ(Window->CurrentTab(), SeasonalEventTab::Game);
    const auto fitted = [&] {
        const auto camera = Tab->SceneController()->AnchorCamera();
        const Rect bounds = *Board()->TryGetWorldBounds();
        const Rect viewport = *Tab->SceneController()->TryGetViewportScreenRect();
        const Vec2 low = camera->WorldToScreenPoint(bounds.Min), high = camera->WorldToScreenPoint(bounds.Max);
        EXPECT_GE(low.y, viewport.Min.y + 9);
        EXPECT_LE(high.y, viewport.Max.y - 9);
        EXPECT_NEAR((low.y + high.y) / 2, viewport.Center().y, 1);
        EXPECT_LE(high.x - low.x, static_cast<float>(Screen::Width()) * 10.4f / 14.4f + 1);
    };
    fitted();
    Screen::SetSize({720, 1280});
    Tick(2);
    fitted();
}

TEST_F(SummerPinballWindow, TheMilestoneCellsStandAtTheEndsOfEqualStretchesOfTheGauge) {
    OpenPinball(1);
    const auto cells = Window->MilestoneCells();
    ASSERT_EQ(cells.size(), 6u);
    const UIRect& fill = *UIRect::Of(*Named("MilestoneProgressSlider/FillArea"));
    const Rect span = fill.WorldBounds();
    for (size_t i = 0; i < cells.size(); ++i) {
        const float expected = span.Min.x + span.Width() * static_cast<float>(i + 1) / 6;
        EXPECT_NEAR(UIRect::Of(cells[i]->Object())->WorldBounds().Center().x, expected, 0.5f) << i;
    }
}

}  // namespace
}  // namespace qm
