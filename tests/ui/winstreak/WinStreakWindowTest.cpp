#include <gmock/gmock.h>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Scene.h"
#include "events/winstreak/scene/WinStreakSceneController.h"
#include "events/winstreak/windows/WinStreakWindow.h"
#include "framework/scenes/SceneName.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// The pond's window over the main screen, its guide already seen, with the steps that the save holds.
class WinStreakWindowTest : public WindowTest {
protected:
    WinStreakWindowTest()
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nWinStreak,Always,0\n"}}) {
        FirstEntryGuide::TryConsume(WinStreakWindow::GuideKey);
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }

    void Pend(int streak, std::vector<int> steps) {
        WinStreakSaveDomain& domain = Save().WinStreak();
        domain.IsActive = streak < 7 && std::ranges::count(steps, 0) == 0;
        domain.CurrentStreak = streak;
        domain.PendingAnimationQueue = std::move(steps);
    }
    Handle<WinStreakWindow> OpenPond() {
        const auto window = Open<WinStreakWindow>(WindowIds::WinStreak);
        EXPECT_TRUE(RunUntil([&] { return static_cast<bool>(window->SceneController()); }, 5));
        return window;
    }
    void ClosePond() {
        Await(UI().RemoveWindow(WindowIds::WinStreak, false));
        Settle();
    }
    static bool IsShown(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    static long LoadedPonds() { return LoadedScenes(SceneName::WinStreak); }
    int Coins() const { return Save().Currency().Coin(); }
    int Gems() const { return Save().Currency().Gem(); }
};

TEST_F(WinStreakWindowTest, PlaysTwoHopsFromTheStoneBeforeTheFirstNewWinThenOffersTheWayOut) {
    Pend(3, {2, 3});
    const auto window = OpenPond();
    EXPECT_FALSE(IsShown("Top/CloseButton"));
    EXPECT_FALSE(IsShown("Top/InfoButton"));
    EXPECT_EQ(window->SceneController()->CurrentStreak(), 1);
    EXPECT_THAT(TextOf("MessageText"), testing::HasSubstr("closer"));
    ASSERT_TRUE(RunUntil([&] { return IsShown("Bottom/CloseButton2"); }, 5));
    EXPECT_FALSE(window->IsSequenceRunning());
    EXPECT_EQ(window->SceneController()->CurrentStreak(), 3);
    EXPECT_EQ(window->SceneController()->BabyRoot()->Position(),
              window->SceneController()->ResolveStreakAnchor(3)->Position());
    EXPECT_TRUE(Save().WinStreak().PendingAnimationQueue.empty());
}

// Closing the window, or quitting, during the last hop used to leave the prize unpaid for good.
TEST_F(WinStreakWindowTest, PaysTheSeventhWinBeforeTheHopSoLeavingEarlyLosesNothing) {
    Pend(7, {7});
    const int coins = Coins();
    const int gems = Gems();
    const auto window = OpenPond();
    Tick();
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(Gems(), gems + 10);
    EXPECT_TRUE(window->IsSequenceRunning());
    ClosePond();
    EXPECT_FALSE(Scenes::Find(SceneName::WinStreak) && Scenes::Find(SceneName::WinStreak)->IsLoaded());

    OpenPond();
    RunFor(4);
    EXPECT_EQ(Coins(), coins + 30);
    EXPECT_EQ(Gems(), gems + 10);
}

TEST_F(WinStreakWindowTest, AfterTheSeventhWinThePrizeIsConfirmedAndBothWindowsClose) {
    Pend(7, {7});
    OpenPond();
    ASSERT_TRUE(RunUntil([&] { return UI().IsWindowInStack(WindowIds::WinStreakReward); }, 5));
    Settle();
    Click("WinStreakRewardWindow/ConfirmButton");
    ASSERT_TRUE(RunUntil([&] { return !UI().IsWindowInStack(WindowIds::WinStreak); }, 5));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::WinStreakReward));
}

// A pond that cannot play used to leave the player shut in with every way out hidden.
TEST_F(WinStreakWindowTest, APondWithoutItsControllerShowsTheCloseButtonAndKeepsTheSteps) {
    AddResource("Scenes/WinStreak.xml", R"(<Scene><Object name="EmptyPond"/></Scene>)");
    Pend(2, {2});
    Open<WinStreakWindow>(WindowIds::WinStreak);
    RunFor(1);
    EXPECT_TRUE(IsShown("Top/CloseButton"));
    EXPECT_THAT(Save().WinStreak().PendingAnimationQueue, testing::ElementsAre(2));
}

// Closing the pond while it loaded and opening it again at once used to leave the first pond loaded, drawn over the
// town for good.
TEST_F(WinStreakWindowTest, APondClosedAndOpenedAgainWhileItLoadsLeavesOnePondAndNoneOnceClosed) {
    Await(UI().Push(WindowIds::WinStreak, false));
    Await(UI().RemoveWindow(WindowIds::WinStreak, false));
    const auto window = Await(UI().Push(WindowIds::WinStreak, false)).As<WinStreakWindow>();
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(window->SceneController()); }, 5));
    RunFor(1);
    EXPECT_EQ(LoadedPonds(), 1);
    ClosePond();
    RunFor(1);
    EXPECT_EQ(LoadedPonds(), 0);
}

// A prize popup that could not open used to leave the pond with every way out hidden.
TEST_F(WinStreakWindowTest, APrizePopupThatCannotOpenLeavesTheCloseButtonAndThePrizePaid) {
    AddWindow(WindowIds::WinStreakReward);
    Pend(7, {7});
    const int coins = Coins();
    OpenPond();
    EXPECT_FALSE(IsShown("Top/CloseButton"));
    ASSERT_TRUE(RunUntil([&] { return IsShown("Top/CloseButton"); }, 5));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::WinStreakReward));
    EXPECT_EQ(Coins(), coins + 30);
}

}  // namespace
}  // namespace qm
