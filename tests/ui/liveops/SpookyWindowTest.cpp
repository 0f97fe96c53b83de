/*
 * Opens the whole event window over the main screen and checks how the street's tab works with
 * what surrounds it: tabs and close button, token count, music, confetti, flying coins and the
 * steps of the first walk. Baskets go into the save before the window opens; the engine's own
 * frames then drive the tab while a test presses buttons and waits for a phase. Clock, rules and
 * save are shared, so what is set before opening decides what the window finds. The later fixtures
 * leave the first walk undone, and the last one repeats its test for three moments of that walk.
 */
#include <gmock/gmock.h>

#include "app/sound/SoundManager.h"
#include "data/savedata/events/SpookyCatTownProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/windows/SpookyCatTownGameTab.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

using Phase = SpookyCatTownPhase;

/// Spooky Cat Town on 20 October 2026 with slot 3 open, its guide and first walk done, over the main screen.
class SpookyWindow : public WindowTest {
protected:
    // The guide is marked as shown so that it does not come up over the window. Passing false
    // leaves the tutorial undone, which is all that the first-walk fixtures change. The main
    // screen is opened last and stays underneath when the event window goes.
    explicit SpookyWindow(bool hasWalkedBefore = true)
        : WindowTest(
              {{"data_feature_unlock",
                "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot3,Always,0\nSeasonPass,Always,0\n"}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc("2026-10-20T12:00:00Z"));
        FirstEntryGuide::TryConsume("HasShownLiveOpsEventGuide_7");
        Rules.TryEnsureHouse();
        if (hasWalkedBefore) Rules.CompleteTutorial();
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }

    // Zero baskets is a valid start for the first walk, whose knock is free. A failed ASSERT here
    // ends only this helper.
    void OpenStreet(int baskets) {
        Frame.AddToken(Rules.EventIndex, baskets);
        Window = Open<LiveOpsEventWindow_7>(WindowIds::LiveOpsEvent7);
        ASSERT_TRUE(Window && Window->GameTab());
        Tab = Window->GameTab().As<SpookyCatTownGameTab>();
        ASSERT_TRUE(Tab);
    }
    // Pops whatever is on top, so it closes the event only while no bubble, guide or message lies
    // over it.
    void Close() {
        Await(UI().Pop(false));
        Settle();
    }
    SpookyCatTownGameView& View() const { return Tab->GameView(); }
    // Unlike the bare view's tests, nothing ticks the view by hand here: the open window has to do
    // it.
    bool PlayUntil(Phase phase) {
        return RunUntil([&] { return View().Phase() == phase; }, 20);
    }
    void Press(std::string_view button) const { Get<Button>(button)->OnClick.Raise(); }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    SpookyCatTownEventLogic& Rules = GameLogic::SpookyCatTown();
    Handle<LiveOpsEventWindow_7> Window;
    Handle<SpookyCatTownGameTab> Tab;
};

TEST_F(SpookyWindow, ABoxLeftShutWhenTheStreetClosesIsPaidBeforeTheShopOnlyWindowCountsTheCandy) {
    OpenStreet(5);
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("KnockButton");
    // The door has been knocked at but no box picked, so the close leaves the choice pending in
    // the save.
    Close();
    ASSERT_TRUE(Rules.HasPendingBox());
    const int candy = Rules.GetSeasonToken();

    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-11-03T12:00:00Z"));
    Window = Open<LiveOpsEventWindow_7>(WindowIds::LiveOpsEvent7);
    ASSERT_TRUE(Window->IsCarryoverShop());
    EXPECT_EQ(Window->CurrentTab(), SeasonalEventTab::Shop);
    // The window opens on the shop and the street's tab is never entered, yet the box is paid. It
    // must be paid before the token text is filled in, or the HUD would show the older sum.
    EXPECT_FALSE(Rules.HasPendingBox());
    EXPECT_GT(Rules.GetSeasonToken(), candy);
    EXPECT_EQ(TextOf("SeasonTokenText"), std::to_string(Rules.GetSeasonToken())) << "the HUD counts the paid box";
}

TEST_F(SpookyWindow, OnlyTheKnockLeftMakesItPulseUntilABoxPhaseOrAnotherTab) {
    OpenStreet(5);
    const Handle<SceneObject> knock = Named("KnockButton");
    // The resting scale, kept to prove that each way of stopping the pulse puts the button back
    // exactly as it was.
    const Vec3 scale = knock->LocalScale();
    for (int pass = 0; pass < Rules.GetMaxPassStreak(); ++pass) {
        ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
        // As long as a pass is left the player has a choice, and the knock does not pulse.
        EXPECT_FALSE(Tab->IsKnockUrgeRunning());
        Press("PassButton");
    }
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    EXPECT_TRUE(Tab->IsKnockUrgeRunning());
    RunFor(0.3f);
    EXPECT_NE(knock->LocalScale(), scale);

    // Changing tabs must stop the pulse at once, with no frame in between. Coming back starts it
    // again when the street waits for a choice.
    Window->SelectTab(SeasonalEventTab::Shop);
    EXPECT_FALSE(Tab->IsKnockUrgeRunning());
    EXPECT_EQ(knock->LocalScale(), scale);
    Window->SelectTab(SeasonalEventTab::Game);
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    EXPECT_TRUE(Tab->IsKnockUrgeRunning());

    Press("KnockButton");
    EXPECT_FALSE(Tab->IsKnockUrgeRunning());
    EXPECT_EQ(knock->LocalScale(), scale);
}

TEST_F(SpookyWindow, TheWindowCannotBeLeftWhileABoxOpens) {
    OpenStreet(5);
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("KnockButton");
    ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
    // While the player is still choosing, the window can be left; it is held only from the pick
    // until the walk begins.
    EXPECT_TRUE(Get<Button>("CloseButton")->IsInteractable());
    Press("Box1");
    ASSERT_EQ(View().Phase(), Phase::BoxReveal);
    EXPECT_FALSE(Get<Button>("CloseButton")->IsInteractable());
    EXPECT_FALSE(Get<Button>("ShopTabButton")->IsInteractable());
    ASSERT_TRUE(PlayUntil(Phase::Moving));
    EXPECT_TRUE(Get<Button>("CloseButton")->IsInteractable());
    EXPECT_TRUE(Get<Button>("ShopTabButton")->IsInteractable());
}

TEST_F(SpookyWindow, TheTopBoxBurstsTheConfettiAndABaseBoxDoesNot) {
    OpenStreet(5);
    const auto confetti = Get<ParticleSystem>("CelebrationConfettiParticle");
    ASSERT_TRUE(confetti);
    // The base box goes first, so no confetti from the top box can still be in the air when it is
    // judged.
    for (const bool choosesTop : {false, true}) {
        ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
        Press("KnockButton");
        ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
        // The top box is fixed before the pick, so the test can aim. The next index, wrapped
        // round, is always another box: with three boxes and the top at 2, (2 + 1) % 3 = 0.
        const int top = Rules.GetProgressOrNull()->PendingBoxSelection->TopBoxIndex;
        Press(fmt::format("Box{}", choosesTop ? top : (top + 1) % Rules.GetBoxSlotCount()));
        bool hasBurst = false;
        ASSERT_TRUE(RunUntil([&] {
            // Remembered from frame to frame, because the particles may be gone by the time the
            // walk starts.
            hasBurst = hasBurst || confetti->ParticleCount() > 0;
            return View().Phase() == Phase::Moving;
        }));
        EXPECT_EQ(hasBurst, choosesTop);
    }
}

TEST_F(SpookyWindow, AGhostTreeOfTicketsShowsATicketOnItsBranch) {
    // Every draw lands at nine tenths of its range: the road after the box brings a tree, not a house or a ghost.
    Rules.ConfigureRandom([](int min, int max) { return min + (max - min) * 92 / 100; });
    OpenStreet(5);
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("KnockButton");
    ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
    Press("Box1");
    // The next encounter is settled at the pick, well before the cat has walked up to it.
    ASSERT_EQ(Rules.GetCurrentEncounter(), EncounterType::AdSkipTree);
    ASSERT_TRUE(PlayUntil(Phase::TreeStop));
    const auto ticket = Get<Image>("BranchReward");
    EXPECT_TRUE(ticket->Object().IsActive());
    EXPECT_TRUE(ticket->Sprite()) << "tickets have no sprite of their own: the branch shows its authored one";
}

TEST_F(SpookyWindow, AMilestonesCoinsFlyFromTheTreeToTheCoinCounter) {
    Make("<CollectEffectManager/>");
    // One short of ten, so the knock below is the tenth and reaches a milestone.
    Frame.GetOrCreateProgress<SpookyCatTownProgress>(Rules.EventIndex)->CumulativeKnocks = 9;
    OpenStreet(5);
    const auto icon = Named("CoinCounter/Currency (Coin)/IconImage");
    ASSERT_TRUE(icon);
    // Measured on the screen, because the flying coins hang under another root and their anchored
    // positions could not be compared with the counter's.
    const Vec2 counter = icon->GetComponent<UIRect>()->ScreenBounds().Center();
    const int coins = Save().Currency().Coin();
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("KnockButton");
    ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
    Press("Box1");
    // The coins are in the save from the pick on; the flight later only shows them arriving.
    EXPECT_GT(Save().Currency().Coin(), coins);
    // The root may not exist until something flies, which counts as not there yet. Within 48 units
    // of the counter's centre is taken as arrived, since a coin need not be caught on the exact
    // spot.
    const auto reachesTheCounter = [&] {
        const auto root = Named("CollectEffectRoot");
        return root && std::ranges::any_of(root->ChildList(), [&](const std::shared_ptr<SceneObject>& flying) {
                   return flying->IsActive() &&
                          glm::distance(flying->GetComponent<UIRect>()->ScreenBounds().Center(), counter) < 48;
               });
    };
    EXPECT_TRUE(RunUntil(reachesTheCounter, 20)) << "a coin flies to the counter";
}

TEST_F(SpookyWindow, TheStreetHasItsOwnTuneAndGivesTheTownsBack) {
    const auto sound = SoundManager::Instance();
    sound->PlayBgm("Art/Audio/BGM/bgm_main_loop", false);
    const std::string town = sound->CurrentBgmKey();
    OpenStreet(5);
    EXPECT_EQ(sound->CurrentBgmKey(), SpookyCatTownGameTab::HalloweenBgmKey);
    // The tab keeps the key of the tune it replaced and plays it again when the window closes.
    EXPECT_EQ(Tab->PreviousBgmKey(), town);
    Close();
    EXPECT_EQ(sound->CurrentBgmKey(), town);

    // Shown again while the street's tune plays, it remembers nothing new and leaves the tune on.
    sound->PlayBgm(SpookyCatTownGameTab::HalloweenBgmKey, false);
    Window = Open<LiveOpsEventWindow_7>(WindowIds::LiveOpsEvent7);
    // An empty key means there is nothing to give back, so closing leaves the music alone.
    EXPECT_TRUE(Tab->PreviousBgmKey().empty());
    Close();
    EXPECT_EQ(sound->CurrentBgmKey(), SpookyCatTownGameTab::HalloweenBgmKey);
}

/// A player who has never walked the street.
class SpookyFirstWalk : public SpookyWindow {
protected:
    SpookyFirstWalk() : SpookyWindow(false) {}

    // The bubble is a window of its own on the stack, so being on top is the sign that it is up.
    bool IsBubbleUp() const { return UI().GetTopWindowId() == WindowIds::TooltipBubble; }
};

TEST_F(SpookyFirstWalk, AStepWaitsForItsStageAndAMomentThenTheNextTapStepFollowsAtOnce) {
    // With no baskets at all, only a free knock can open the door at step 2.
    OpenStreet(0);
    EXPECT_EQ(Window->CurrentTab(), SeasonalEventTab::Game) << "the first walk holds the window on the street";
    ASSERT_TRUE(RunUntil([&] { return IsBubbleUp(); }, 3));
    EXPECT_EQ(Rules.GetTutorialStep(), 1);
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 1);

    // Away on the shop no step shows; back on the street it waits 0.8 s before it comes up again.
    Window->SelectTab(SeasonalEventTab::Shop);
    Tick();
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 0);
    Window->SelectTab(SeasonalEventTab::Game);
    // 0.6 s is short of the wait of 0.8 s, and the further 0.4 s makes 1.0 s, which is past it.
    RunFor(0.6f);
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 0);
    RunFor(0.4f);
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 1);
    // The step counts as shown before its bubble has come up, so the two are waited for
    // separately.
    ASSERT_TRUE(RunUntil([&] { return IsBubbleUp(); }, 2));
    EXPECT_TRUE(Tab->Tutorial().IsDimVisible());
    EXPECT_FALSE(Get<Button>("KnockButton")->IsInteractable()) << "step 1 takes only the bubble's tap";

    // Next: step 2 comes up at once, on the knock, which a finger can now press for free.
    Rules.AdvanceTutorialByTap();
    // No frame is run after the tap: the step and the buttons it allows change within the call.
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 2);
    EXPECT_TRUE(Get<Button>("KnockButton")->IsInteractable());
    EXPECT_FALSE(Get<Button>("PassButton")->IsInteractable());
    Press("KnockButton");
    Tick();
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 0) << "the bubble goes as the door opens";
    EXPECT_EQ(Frame.GetTokenAmount(Rules.EventIndex), 0);
}

// The bubble lies above the event window and is not closed along with it by the stack position
// alone, so the walk has to take it down when its window goes.
TEST_F(SpookyFirstWalk, AStepsBubbleGoesWithTheWindow) {
    OpenStreet(0);
    ASSERT_TRUE(RunUntil([&] { return IsBubbleUp(); }, 3));
    // As when the street closes, or the window is taken away under its bubble.
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent7, false));
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TooltipBubble));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
}

TEST_F(SpookyFirstWalk, TheLastStepIsAToastAndTheWalkIsDoneForGood) {
    OpenStreet(0);
    ASSERT_TRUE(RunUntil([&] { return Rules.GetTutorialStep() == 1; }));
    // Five calls carry the walk from step 1 to step 6. The last move, to 7, is left to the tab,
    // which makes it without a tap.
    for (int step = 1; step < 6; ++step) Rules.AdvanceTutorialFrom(step);
    ASSERT_TRUE(RunUntil([&] { return Rules.GetTutorialStep() == 7; }, 3));
    EXPECT_FALSE(IsBubbleUp());
    EXPECT_TRUE(Rules.HasCompletedOnboardingEver());
    EXPECT_FALSE(Tab->Tutorial().IsDimVisible());
}

/// The street closes under the first walk: as it is about to begin (0), on its tap step (1) or on its knock (2).
class SpookyWalkAtTheEnd : public SpookyFirstWalk, public testing::WithParamInterface<int> {};

TEST_P(SpookyWalkAtTheEnd, TheWalkStepsAsideAndTheCloseButtonAsksWhatAnEndedStreetAsks) {
    const int step = GetParam();
    // The end is worked out from the time remaining, so the test holds whatever dates the schedule
    // has. Two minutes before it leave room for the bubble to come up while the street is open.
    const DateTime end = Clock::UtcNow() + Frame.GetRemainingTime(Rules.EventIndex, Clock::UtcNow());
    Clock::SetUtcNow(end - TimeSpan::FromMinutes(2));
    // The first visit: the walk waits under the guide.
    if (step == 0) FirstEntryGuide::Reset("HasShownLiveOpsEventGuide_7");
    OpenStreet(3);
    if (step == 0) {
        ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Guide);
        ASSERT_EQ(Rules.GetTutorialStep(), 0);
        // The street ends while the guide still covers it, so when the guide is popped the walk
        // finds a closed street and must not begin.
        Clock::SetUtcNow(end + TimeSpan::FromSeconds(1));
        RunFor(1);
        Await(UI().Pop(false));
    } else {
        ASSERT_TRUE(RunUntil([&] { return IsBubbleUp(); }, 3));
        if (step == 2) Rules.AdvanceTutorialByTap();
        ASSERT_EQ(Tab->Tutorial().ShownStep(), step);
    }

    // Puts the three cases at the same moment, one second past the end, before the common checks.
    Clock::SetUtcNow(end + TimeSpan::FromSeconds(1));
    RunFor(2);
    EXPECT_EQ(Rules.GetTutorialStep(), step) << "the step waits in the save";
    EXPECT_FALSE(Rules.HasCompletedOnboardingEver());
    EXPECT_EQ(Tab->Tutorial().ShownStep(), 0);
    EXPECT_FALSE(Tab->Tutorial().IsDimVisible());
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::LiveOpsEvent7) << "no bubble";

    // The knock keeps its own rule, and says why it is refused.
    Press("KnockButton");
    Settle();
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), LiveOpsEventWindow::LocalizedExpiredText());
    // The refused knock costs nothing: the three baskets are still there for the close button to
    // ask about.
    EXPECT_EQ(Frame.GetTokenAmount(Rules.EventIndex), 3);
    // The message has to go first, because Click acts as a finger would and a window on top would
    // be in its way.
    Await(SystemMessageWindow::DismissAsync());

    // A finger reaches the close button, which asks about the baskets left, as at any ended street.
    Click("CloseButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::LiveOpsEventWarn7);
}

// The value is the tutorial step itself, compared directly with GetTutorialStep, so each one needs
// a way to reach that step in the setup above.
INSTANTIATE_TEST_SUITE_P(Steps, SpookyWalkAtTheEnd, testing::Values(0, 1, 2));

}  // namespace
}  // namespace qm
