/*
 * Opens the main screen over a fake gate for arriving cats and checks what the screen does when it
 * comes up, is covered and is seen again. Rewards, rescues and promotions are put into the save or
 * their queues, and covering and uncovering the screen makes it look at them once more. The gate
 * notes who arrived and can refuse, be busy or take time. The later fixtures open the same screen
 * with a feature table of their own, so that chosen parts of it are unlocked.
 */
#include "ui/windows/main/MainWindow.h"

#include <gmock/gmock.h>

#include "data/savedata/SaveDataController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/tasks/Waits.h"
#include "events/frame/windows/LiveOpsEventEntryCell.h"
#include "framework/core/SceneServices.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "support/WindowTest.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/worldui/HudCover.h"
#include "ui/collect/CollectEffectManager.h"

namespace qm {
namespace {

using testing::ElementsAre;

// Stands in for the town's flow that walks a cat in. A test steers it through IsOpen, IsBusy and
// WalkSeconds, and reads from Arrivals which cats were sent to it.
struct Gate final : Shared, ICatAcquisitionFlow {
    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord cat, JoinStep) override {
        // Noted before the walk and before the answer, so a cat that is refused, or whose walk
        // breaks off, is in the list too.
        Arrivals.push_back(std::to_string(cat.CatId));
        if (WalkSeconds > 0) co_await Delay(WalkSeconds);
        co_return IsOpen;
    }
    Task<bool> BeginRescueArrivalSequenceAsync(std::string catInstanceId) override {
        Arrivals.push_back(catInstanceId);
        // Rescued cats are let in whatever IsOpen says, as IsOpen rules adoptions alone.
        co_return true;
    }
    bool IsAcquisitionSequenceActive() const override { return IsBusy; }
    bool IsActionRunning() const override { return IsBusy; }
    ScopeGuard HoldGate() override { return {}; }

    bool IsOpen = true;
    bool IsBusy = false;
    /// How long a cat walks before the gate answers.
    float WalkSeconds = 0;
    // In the order of the calls: the number of the cat for an adoption, the instance id for a
    // rescue. A cat tried twice is here twice.
    std::vector<std::string> Arrivals;
};

class MainWindowTest : public WindowTest {
protected:
    MainWindowTest() {
        // The gate has to be registered before the main screen opens, since the screen may look
        // for it as soon as it is shown.
        SceneServices::Register<ICatAcquisitionFlow>(&_gate);
        AddWindow("Cover");
        Open(WindowIds::Main);
    }

    static void GrantCat(int catId) {
        GameLogic::Reward().EarnGameItem({GameItemType::Cat, 1, catId}, GameItemSource::ArrowLevelClear);
    }
    static void FillTown() {
        while (GameplayLogic::CatSpawn().HasAvailableCatCapacity(Save())) {
            // A cat that cannot be added ends the helper through the assertion, so the loop cannot
            // run on for ever while capacity is still reported.
            ASSERT_TRUE(GameplayLogic::CatSpawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1000)));
        }
    }
    static bool IsNoticeShown() { return UI().IsAnyPassThroughOverlayVisible(); }
    // The main screen takes up pending work when it is uncovered, so one call stands for one more
    // pass over it.
    void LeaveAndReturn() {
        Open("Cover");
        Await(UI().Pop());
        Settle();
    }

    Gate _gate;
};

TEST_F(MainWindowTest, TheShopsArrowPointsDownAtTheShopButton) {
    Settle();
    const Rect shop = UIRect::Of(*Named("ShopButton"))->ScreenBounds();
    const Vec2 arrow = UIRect::ScreenCenterOf(*Named("ShopButtonTutorialArrowIndicator"));
    EXPECT_NEAR(arrow.x, shop.Center().x, 1);
    // Screen y grows upwards, so the arrow has to stand above the button's centre to point down at
    // it.
    EXPECT_GT(arrow.y, shop.Center().y);
}

TEST_F(MainWindowTest, ACatArrivesAtOnceOrWhenTheTownIsSeenAgain) {
    GrantCat(1000);
    Open("Cover");
    GrantCat(1001);
    // The second cat was granted while the screen was covered, so the first alone has been sent to
    // the gate.
    EXPECT_THAT(_gate.Arrivals, ElementsAre("1000"));
    Await(UI().Pop());
    EXPECT_THAT(_gate.Arrivals, ElementsAre("1000", "1001"));
    EXPECT_FALSE(PendingRewardProcessor::HasPendingRewards());
}

TEST_F(MainWindowTest, ARefusedCatStaysPendingAndIsTriedAgain) {
    _gate.IsOpen = false;
    GrantCat(1000);
    LeaveAndReturn();
    // The same cat twice: once when she was granted and once when the screen was seen again.
    EXPECT_THAT(_gate.Arrivals, ElementsAre("1000", "1000"));
    EXPECT_TRUE(PendingRewardProcessor::HasPendingRewards());
}

// A sign-out during her walk-in puts another player's save in place of hers: when the walk-in then breaks off, she is
// not put back among that save's pending cats.
TEST_F(MainWindowTest, APendingCatWhoseSaveWasReplacedDuringHerWalkInIsNotRestoredIntoTheNextSave) {
    _gate.IsOpen = false;
    _gate.WalkSeconds = 1;
    GrantCat(1000);
    // Half of the one second walk. The save is replaced while the gate's answer is still to come,
    // and the run of one second below carries the walk past its end, where the closed gate answers
    // false.
    RunFor(0.5f);
    ASSERT_THAT(_gate.Arrivals, ElementsAre("1000"));
    SaveDataController::Find()->ResetData();
    // Counted just before the walk ends, so that exactly one new warning is asked for whatever was
    // logged earlier.
    const int warned = TestLog::Count(LogLevel::Warning, "save was replaced during her walk-in");
    RunFor(1);
    Settle();
    EXPECT_FALSE(PendingRewardProcessor::HasPendingRewards());
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "save was replaced during her walk-in"), warned + 1);
}

TEST_F(MainWindowTest, ACatThatCannotArriveIsReportedOnce) {
    // With no flow registered, there is nothing that could walk the cat in. The screen puts up a
    // notice and keeps her reward pending.
    SceneServices::Unregister<ICatAcquisitionFlow>(&_gate);
    GrantCat(1000);
    Settle();
    EXPECT_TRUE(UI().IsAnyPassThroughOverlayVisible());
    // The first notice must have gone before the screen is left, or it would be taken for a second
    // one after the return.
    RunUntil([] { return !UI().IsAnyPassThroughOverlayVisible(); });
    LeaveAndReturn();
    EXPECT_FALSE(UI().IsAnyPassThroughOverlayVisible());
    EXPECT_TRUE(PendingRewardProcessor::HasPendingRewards());
}

TEST_F(MainWindowTest, AFullTownSaysSoOnceInViewAndNewLandBringsTheCatIn) {
    FillTown();
    // A busy gate holds the pass back, so the cover can open before the screen gets to say that
    // the town is full.
    _gate.IsBusy = true;
    GrantCat(1010);
    // A toy game comes up while the pass waits for the gate.
    Open("Cover");
    _gate.IsBusy = false;
    // The gate is free again, but the screen is still covered: the notice waits until it can be
    // seen.
    RunFor(0.5f);
    EXPECT_FALSE(IsNoticeShown());

    Await(UI().Pop());
    Settle();
    ASSERT_TRUE(IsNoticeShown());
    EXPECT_THAT(TextOf("MessageText"), testing::StartsWith("The town is full"));
    RunUntil([] { return !IsNoticeShown(); });
    LeaveAndReturn();
    EXPECT_FALSE(IsNoticeShown());
    // A full town is found out before the gate is asked, so the cat was not sent to it on either
    // return.
    EXPECT_THAT(_gate.Arrivals, testing::IsEmpty());

    GameLogic::Reward().EarnGameItem({GameItemType::Coin, 5}, GameItemSource::ArrowLevelClear);
    // The new region makes room. The cat that has been pending since the start arrives on the next
    // return, without being granted again.
    ASSERT_TRUE(GameLogic::RegionUnlock().TryUnlockRegion(Save(), 1));
    LeaveAndReturn();
    EXPECT_THAT(_gate.Arrivals, ElementsAre("1010"));
    EXPECT_FALSE(PendingRewardProcessor::HasPendingRewards());
}

TEST_F(MainWindowTest, EachPassPlaysOneReunionAndSkipsCatsThatAreGone) {
    // No cat in the save has this id. The first pass drops it and goes on to "first" in the same
    // visit, and "second" is left for the next pass, so two returns play two reunions.
    CatBusRescuePresentationQueue::Enqueue("gone");
    for (const char* id : {"first", "second"}) {
        const auto cat = std::make_shared<CatSaveRecord>(1000);
        cat->CatInstanceId = id;
        ASSERT_TRUE(GameplayLogic::CatSpawn().TryAddOwnedCat(Save(), cat));
        CatBusRescuePresentationQueue::Enqueue(id);
    }
    LeaveAndReturn();
    EXPECT_THAT(_gate.Arrivals, ElementsAre("first"));
    LeaveAndReturn();
    EXPECT_THAT(_gate.Arrivals, ElementsAre("first", "second"));
}

TEST_F(MainWindowTest, TheStarterPackOffersItselfOnceAVisit) {
    PromotionRedDotService::InitializeRuntimeNodes();
    FriendRedDotService::InitializeRuntimeNodes();
    Save().SetLevel(12);
    LeaveAndReturn();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::StarterPromotion);
    Await(UI().Pop());
    Settle();
    // Closing the offer also uncovers the main screen, but that is no new visit, so the offer
    // stays away.
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main) << "the same visit";

    const auto main = UI().GetWindow(WindowIds::Main);
    // Hiding the screen itself and showing it again does count as a new visit, unlike covering it
    // with another window.
    main->Hide(false);
    Settle();
    main->Show(false);
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::StarterPromotion) << "a new visit";
}

/// The profile open, and the weekly ranking not yet.
class MainWindowProfileTest : public WindowTest {
protected:
    MainWindowProfileTest()
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nProfile,Always,0\n"}}) {
        Open(WindowIds::Main);
    }
};

TEST_F(MainWindowProfileTest, TheTownScoreStandsOnItsPillBeforeTheRankingOpens) {
    ASSERT_TRUE(Named("TownScoreObject")->IsActive());
    EXPECT_FALSE(Named("ScoreInfoButton")->IsActive());
    const Rect score = BoundsOf("TownScoreText");
    // One image is enough, but it has to meet all the conditions at once: active, more than half
    // opaque, under the middle of the score and wider than its text. A faint or narrow image that
    // happens to lie there does not count.
    bool isOnAPill = false;
    for (const auto& image : Named("TownScoreObject")->GetComponentsInChildren<Image>()) {
        const Rect under = image->Rect().ScreenBounds();
        isOnAPill |= image->Object().IsActive() && image->Color().A > 0.5f && under.Contains(score.Center()) &&
                     under.Width() > score.Width();
    }
    EXPECT_TRUE(isOnAPill);
    // The town's writing fades under the pill, though it takes no taps yet.
    Settle();
    // A square of one pixel at the centre asks about that very point, so a cover that only touches
    // the edge of the score is not enough.
    EXPECT_TRUE(HudCover::Overlaps(Rect::FromSize(score.Center(), Vec2(1))));
}

/// The main screen with the season pass and the three event slots open, on 10 June.
class MainWindowEventsTest : public WindowTest {
protected:
    MainWindowEventsTest()
        : WindowTest({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nSeasonPass,Always,0\n"
                       "LiveOpsEventSlot1,Always,0\nLiveOpsEventSlot2,Always,0\nLiveOpsEventSlot3,Always,0\n"}}) {
        LiveOpsRedDotService::InitializeRuntimeNodes();
        SeasonPassRedDotService::InitializeRuntimeNodes();
        Open(WindowIds::Main);
    }
};

// The town's signs and bubbles slid under the event doors unfaded: the doors come after the screen's own buttons.
TEST_F(MainWindowEventsTest, TheTownsWritingFadesUnderEveryEventDoor) {
    RunFor(1.1f);
    Settle();
    const auto doors = Named("LiveOpsEventEntryCellGroup")->GetComponentsInChildren<LiveOpsEventEntryCell>();
    // Asserted before the loop, which would pass without checking anything if there were no doors.
    ASSERT_EQ(doors.size(), 3u);
    for (const auto& door : doors) {
        const Rect bounds = UIRect::Of(door->Object())->ScreenBounds();
        EXPECT_TRUE(HudCover::Overlaps(Rect::FromSize(bounds.Center(), Vec2(1)))) << door->EventIndex();
    }
}

/// The main screen with the pond's win streak open and the icons of collected items.
class MainWindowPondTest : public WindowTest {
protected:
    MainWindowPondTest()
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nWinStreak,Always,0\n"}}) {
        Make("<CollectEffectManager/>");
        AddWindow("Cover");
        AddWindow(WindowIds::WinStreak);
        Open(WindowIds::Main);
    }
};

// The level's coins used to fly across the pond, towards counters that it covers.
TEST_F(MainWindowPondTest, ThePondOpensOnceTheLevelsCoinsHaveLanded) {
    Open("Cover");
    // This makes the pond due on the next return, together with the coins queued below, so that
    // the two compete for the same moment.
    Save().WinStreak().PendingAnimationQueue = {1};
    MainWindow::EnqueuePendingCollectEffect({GameItemType::Coin, 20});
    Await(UI().Pop());
    // The coins must be seen flying before the pond is looked for. Otherwise a pond that opened
    // with no coins in the air would pass as well.
    ASSERT_TRUE(RunUntil([] { return CollectEffectManager::Instance()->IsPlaying(); }, 1));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::WinStreak));
    ASSERT_TRUE(RunUntil([] { return UI().IsWindowInStack(WindowIds::WinStreak); }, 5));
    // Checked at the first moment the pond is in the stack, so coins that were still flying would
    // show here.
    EXPECT_FALSE(CollectEffectManager::Instance()->IsPlaying());
}

}  // namespace
}  // namespace qm
