/*
 * Drives the street's game view frame by frame without its window, checking both what the view
 * shows and what the rules pay. The first fixture lays out a bare canvas, binds the view to it and
 * to the rules that GameLogic hands out, then moves time by ticking the engine and the view in
 * turn. Tests raise button clicks and wait for a phase. The saved progress is shared with the
 * rules, so a test writes an encounter, pass streak or pity count into it before the view gets
 * there. The second fixture runs the smaller views alone, with only the widgets they need.
 */
#include <gmock/gmock.h>

#include "data/savedata/events/SpookyCatTownProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/windows/SpookyCatTownGameView.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "ui/stack/UIWindow.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

using Phase = SpookyCatTownPhase;

// Play ends on 4 November but the shop stays open until the 7th, so a clock set between the two,
// such as 5 November, gives an ended street whose event still exists.
const std::string Schedule =
    "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
    "1,7,3,2026-10-14 00:00,2026-11-04 00:00,2026-11-07 00:00\n";

/// The street's widgets, as the window's template lays them out, in a canvas of their own.
const std::string Street = R"(
  <Object name="House" at="0 0" size="400 400">
    <Object name="Looks" anchor="stretch">
      <Image name="Look0" anchor="stretch"/><Image name="Look1" anchor="stretch"/>
      <Image name="Look2" anchor="stretch"/><Image name="Look3" anchor="stretch"/>
    </Object>
    <Image name="Door" at="0 -100" size="100 160"/>
  </Object>
  <Object name="Tree" at="0 0" size="400 400">
    <Image name="TreeArt" anchor="stretch"/>
    <Image name="Branch" at="60 80" size="90 90"/>
    <Image name="Ground" at="0 -120" size="120 120"/>
  </Object>
  <Object name="Exchange" anchor="stretch">
    <Object name="Stand" at="0 0" size="400 400">
      <Object name="Ghost" at="0 40" size="200 200">
        <Image name="Ghost0" anchor="stretch"/><Image name="Ghost1" anchor="stretch"/><Image name="Ghost2" anchor="stretch"/>
      </Object>
      <Label name="StandTitle" at="0 150" size="300 60"/>
      <Label name="StandCost" at="0 -150" size="300 60"/>
      <Object name="Reward" at="0 0" size="100 100"><Image name="RewardIcon" anchor="stretch"/>
        <Label name="RewardAmount" at="0 -60" size="100 40"/></Object>
    </Object>
  </Object>
  <Object name="Boxes" anchor="stretch">
    <Image name="Panel" at="0 0" size="900 600">
      <Label name="BoxTitle" at="0 220" size="700 80"/><Label name="BoxSub" at="0 150" size="700 50"/>
      <Label name="MaxReward" at="0 -240" size="700 50"/>
      <Button name="Box0" at="-280 0" size="220 220"><Image/><Image name="Lid0" size="220 80"/>
        <Object name="Badge0" size="0 0"><Label name="Amount0" size="120 50"/></Object><Object name="Glow0"/></Button>
      <Button name="Box1" at="0 0" size="220 220"><Image/><Image name="Lid1" size="220 80"/>
        <Object name="Badge1" size="0 0"><Label name="Amount1" size="120 50"/></Object><Object name="Glow1"/></Button>
      <Button name="Box2" at="280 0" size="220 220"><Image/><Image name="Lid2" size="220 80"/>
        <Object name="Badge2" size="0 0"><Label name="Amount2" size="120 50"/></Object><Object name="Glow2"/></Button>
    </Image>
  </Object>
  <Button name="Knock" at="-200 -700" size="300 140"><Image/><Label name="KnockText" anchor="stretch"/></Button>
  <Label name="KnockCost" at="-200 -800" size="300 60"/>
  <Button name="Pass" at="200 -700" size="300 140"><Image/></Button>
  <Label name="HouseIndex" at="0 700" size="400 60"/>
  <Image name="Dot0" at="-40 -600" size="20 20"/><Image name="Dot1" at="0 -600" size="20 20"/>
  <Image name="Dot2" at="40 -600" size="20 20"/>
)";

/// The game tab over the shipped tables, on the third day of the spooky street, with its views bound.
class SpookyGameView : public WindowTest {
protected:
    // The clock is put inside the schedule before anything else, so the event is already running
    // when the baskets are added at the end. The layout has to be shown before the binding, since
    // Get and Named look the widgets up in it.
    SpookyGameView() : WindowTest({{"data_live_ops_event_period", Schedule}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc("2026-10-16T12:00:00Z"));
        Save().SetLevel(100000);
        Show(Street);
        View.Bind(Get<Label>("HouseIndex"), Get<Button>("Knock"), Get<Button>("Pass"), Get<Label>("KnockText"),
                  Get<Label>("KnockCost"), {Get<Image>("Dot0"), Get<Image>("Dot1"), Get<Image>("Dot2")}, {});
        // Empty braces leave those parts of the house unbound, so the tests also show that the
        // view plays through without them.
        View.House().Bind(Get<UIRect>("House"), {Named("Look0"), Named("Look1"), Named("Look2"), Named("Look3")}, {},
                          Get<UIRect>("Door"), {}, Get<UIRect>("Tree"), Get<UIRect>("TreeArt"), Get<Image>("Branch"),
                          Get<Image>("Ground"), {});
        MysteryBoxPhaseView::Widgets boxes{.Root = Named("Boxes"), .PanelRoot = Get<UIRect>("Panel")};
        // The lists run in parallel: entry 1 of each belongs to Box1, with its Lid1, Badge1,
        // Amount1 and Glow1. The same index comes back as SelectedBoxIndex, so the order of
        // filling matters.
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            boxes.BoxButtons.push_back(Get<Button>("Box" + n));
            boxes.BoxLids.push_back(Get<UIRect>("Lid" + n));
            boxes.BoxRevealRoots.push_back(Named("Badge" + n));
            boxes.BoxRevealAmountLabels.push_back(Get<Label>("Amount" + n));
            boxes.BoxTopGlowRoots.push_back(Named("Glow" + n));
            boxes.BoxDimTargets.push_back(Get<Image>("Box" + n));
        }
        boxes.TitleLabel = Get<Label>("BoxTitle");
        boxes.SubtitleLabel = Get<Label>("BoxSub");
        View.BindMysteryBox(std::move(boxes));
        View.BindExchange(Named("Exchange"), Get<UIRect>("Stand"), {Named("Ghost0"), Named("Ghost1"), Named("Ghost2")},
                          Get<Label>("StandTitle"), Get<Label>("StandCost"), Named("Reward"), Get<Image>("RewardIcon"),
                          Get<Label>("RewardAmount"));
        // Both tables are handed over by address, so they have to live as long as the view stays
        // bound.
        View.BindTiming(&Timing);
        View.BindSounds(&Sounds);
        Frame.AddToken(Rules.EventIndex, 20);
    }
    // The destructor body runs before the members and the canvas of the base class are destroyed,
    // so the view lets go of its widgets while they still exist.
    ~SpookyGameView() override { View.Unbind(); }

    /// Frames of the game, with the view's tick as the window gives it.
    void Play(Seconds duration) {
        // The small subtraction absorbs float error: a quotient of 3.0000002 would round up to 4
        // frames, but less 0.001 it gives the intended 3. A duration that is not a whole number of
        // frames is still rounded up.
        for (int frame = CeilToInt(duration / FrameTime - 0.001f); frame > 0; --frame) {
            Tick();
            View.Tick(FrameTime);
        }
    }
    bool PlayUntil(Phase phase, Seconds limit = 20) {
        // The phase is checked before each frame, so a phase already reached costs no time, and
        // the loop stops on the first frame that ends in it. A phase entered and left within one
        // frame goes unnoticed. The limit is in seconds of game time.
        for (int left = CeilToInt(limit / FrameTime); left > 0 && View.Phase() != phase; --left) Play(FrameTime);
        return View.Phase() == phase;
    }
    // Raises the click event itself instead of touching the canvas, so whether a finger could
    // press the button is a separate question, asked with IsPressable.
    void Press(std::string_view button) const { Get<Button>(button)->OnClick.Raise(); }
    bool IsPressable(std::string_view button) const { return Get<Button>(button)->IsInteractable(); }
    // Creates the progress if the save has none yet. Writes through the pointer are how tests
    // choose what the rules report next.
    std::shared_ptr<SpookyCatTownProgress> Progress() const {
        return Frame.GetOrCreateProgress<SpookyCatTownProgress>(Rules.EventIndex);
    }
    /// Knocks at the house that stands and picks a box, and waits for the walk.
    void KnockAndPick(int box) {
        // A failed ASSERT leaves only this helper, and the calling test runs on, so later failures
        // in that test may just follow from this one.
        ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
        Press("Knock");
        ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
        Press("Box" + std::to_string(box));
        // On return the reveal has only begun: the rules have settled the box, while the view has
        // yet to present it, shut the boxes and walk on.
        ASSERT_EQ(View.Phase(), Phase::BoxReveal);
    }

    // The order of declaration matters. Rules is set before View is built from it, and Timing and
    // Sounds are destroyed after View, which holds their addresses.
    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    SpookyCatTownEventLogic& Rules = GameLogic::SpookyCatTown();
    SpookyCatTownTimingTable Timing;
    SpookyCatTownSoundTable Sounds;
    SpookyCatTownGameView View{Rules};
};

TEST_F(SpookyGameView, AKnockOpensTheDoorOnBoxesAndTheRevealPaysThePickedBoxThenWalksOn) {
    View.Enter();
    EXPECT_EQ(View.Phase(), Phase::HouseAppear);
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    EXPECT_TRUE(IsPressable("Knock"));
    const int baskets = Rules.GetBasketCount();
    const int candy = Rules.GetSeasonToken();
    int presented = 0;
    // The event carries the scene object of the box as well as the result, so the handler can
    // check that both speak of the same box: index 1 must come with Box1.
    View.OnBoxResultPresented.Subscribe(&View, [&](const SpookyCatTownBoxResult& result, Handle<SceneObject> box) {
        ++presented;
        EXPECT_EQ(box, Named("Box" + std::to_string(result.SelectedBoxIndex)));
    });

    KnockAndPick(1);
    // One basket is gone and the candy is already in the save when the reveal starts; the
    // animation that follows only shows it.
    EXPECT_EQ(Rules.GetBasketCount(), baskets - 1);
    EXPECT_GT(Rules.GetSeasonToken(), candy);
    EXPECT_FALSE(IsPressable("Box0")) << "the boxes are shut to taps while they open";
    // Box 1 was picked, so these are the badges of the other two: the reveal also shows what was
    // not chosen.
    EXPECT_TRUE(Named("Badge0")->IsActiveSelf() && Named("Badge2")->IsActiveSelf());
    ASSERT_TRUE(PlayUntil(Phase::Moving));
    // Counted only once the walk begins, which proves that the result was presented during the
    // reveal, and not twice.
    EXPECT_EQ(presented, 1);
    EXPECT_FALSE(Named("Boxes")->IsActiveSelf());
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    // The house must end exactly on its resting place, since the move slides it away and brings
    // the next one in with the same widget.
    EXPECT_EQ(Get<UIRect>("House")->AnchoredPosition(), View.House().StandPlace());
}

TEST_F(SpookyGameView, ThreePassesInARowFillTheDotsAndLeaveOnlyTheKnock) {
    View.Enter();
    // The pass button is still open before the first, second and third pass, so it is the streak
    // of three that shuts it at the fourth house. A pass goes straight to the walk, with no door
    // or boxes between.
    for (int pass = 1; pass <= 3; ++pass) {
        ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
        ASSERT_TRUE(IsPressable("Pass"));
        Press("Pass");
        EXPECT_EQ(View.Phase(), Phase::Moving);
    }
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    EXPECT_FALSE(IsPressable("Pass"));
    EXPECT_TRUE(IsPressable("Knock"));
    for (const char* dot : {"Dot0", "Dot1", "Dot2"}) {
        EXPECT_EQ(Get<Image>(dot)->Color(), SpookyCatTownGameView::FilledPassDotColor);
    }
}

TEST_F(SpookyGameView, AnEmptyBasketIsReportedAndChangesNothing) {
    // A full pass streak rules out passing and an empty basket rules out knocking, which together
    // bring the view to Depleted. All of it is set before Enter, and a house is made sure of first
    // so that there is something to stand before.
    Rules.TryEnsureHouse();
    Progress()->PassStreak = Rules.GetMaxPassStreak();
    Frame.SpendToken(Rules.EventIndex, Rules.GetBasketCount());
    View.Enter();
    ASSERT_TRUE(PlayUntil(Phase::Depleted));
    int rejected = 0;
    // The press has to be answered even in this phase: the view reports the refusal once through
    // the event and stays where it is.
    View.OnKnockRejectedByBasket.Subscribe(&View, [&] { ++rejected; });
    Press("Knock");
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(View.Phase(), Phase::Depleted);
}

TEST_F(SpookyGameView, TheTreeShowsTicketsFirstThenTheMilestonesInTheOrderTheyWereGranted) {
    // The next knock is the one that pity makes a ticket tree.
    Progress()->AdSkipTreeKnockCounter = Rules.GetAdSkipTreePityKnockCount();
    // Holds threshold and ticket count for each stop as it is staged. A milestone's stop has no
    // tickets, so it reads as (5, 0), while the ticket stop is known by a count above zero.
    std::vector<std::pair<int, int>> staged;
    View.OnTreeStopStaged.Subscribe(&View,
                                    [&](int threshold, int tickets) { staged.emplace_back(threshold, tickets); });
    View.Enter();
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("Knock");
    // Both milestones are queued after the knock and before the pick. By the pick three stops
    // wait, these two and the tickets' own, and the tickets are still shown first.
    View.EnqueueMilestoneTreeStop(5, SpookyCatTownTreeRewardSlot::Branch, {}, 0);
    View.EnqueueMilestoneTreeStop(10, SpookyCatTownTreeRewardSlot::Ground, {}, 0);
    ASSERT_TRUE(PlayUntil(Phase::MysteryBox));
    Press("Box0");
    ASSERT_EQ(View.PendingTreeStops().size(), 3u);

    // Tickets are noted as 0 and milestones by their threshold, so one list shows the order across
    // two different events.
    std::vector<int> presented;
    View.OnAdSkipTicketPresented.Subscribe(&View, [&](int, Handle<SceneObject> from) {
        presented.push_back(0);
        EXPECT_EQ(from, Named("Branch"));
    });
    View.OnMilestoneRewardPresented.Subscribe(
        &View, [&](int threshold, Handle<SceneObject>) { presented.push_back(threshold); });
    ASSERT_TRUE(PlayUntil(Phase::TreeStop));
    EXPECT_TRUE(Named("Tree")->IsActiveSelf());
    // Three stops play one after another here, at more than two seconds each, so the wait is
    // longer than the usual 20 s.
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice, 30));
    ASSERT_EQ(staged.size(), 3u);
    EXPECT_GT(staged[0].second, 0);
    EXPECT_EQ(staged[1], std::pair(5, 0));
    EXPECT_EQ(staged[2], std::pair(10, 0)) << "a ground stop with nothing to stand there hangs on the branch";
    EXPECT_EQ(presented, (std::vector{0, 5, 10}));
    EXPECT_FALSE(Named("Tree")->IsActiveSelf());
}

TEST_F(SpookyGameView, TheKnockButtonTakesTheGhostsOfferAndThePassButtonTurnsItDown) {
    Rules.AddSeasonToken(1000);
    for (const bool accept : {true, false}) {
        // Enter takes its first phase from the rules, so the encounter has to be written before
        // it. The phase is then checked with no frame played.
        Progress()->CurrentEncounterType = EncounterType::SurpriseExchange;
        View.Enter();
        ASSERT_EQ(View.Phase(), Phase::SurpriseExchange);
        EXPECT_TRUE(Named("Stand")->IsActiveSelf());
        EXPECT_EQ(Get<Label>("KnockText")->Text(), Localize("UI/LiveOpsEvent/7/Exchange/Accept"));
        // Entering the tab with the ghost already there opens the trade at once. Only a trade that
        // comes up at the end of a walk must first have been seen, as the next test shows.
        EXPECT_TRUE(IsPressable("Knock") && IsPressable("Pass"));
        const int candy = Rules.GetSeasonToken();
        if (accept) {
            int presented = 0;
            View.OnExchangeRewardPresented.Subscribe(&View, [&](const auto&, Handle<SceneObject>) { ++presented; });
            Press("Knock");
            EXPECT_EQ(Rules.GetSeasonToken(), candy - Rules.GetExchangeCost());
            EXPECT_FALSE(IsPressable("Knock"));
            // The reward shows 1.15 s after the press, and the ghost stays 0.9 s more.
            EXPECT_FLOAT_EQ(View.PhaseTimer(), 1.15f + 1.3f - 0.4f);
            ASSERT_TRUE(PlayUntil(Phase::Moving));
            EXPECT_EQ(presented, 1);
        } else {
            Press("Pass");
            EXPECT_EQ(Rules.GetSeasonToken(), candy);
            EXPECT_EQ(View.Phase(), Phase::Moving);
        }
        ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
        // Whether the offer was taken or turned down, the encounter after a ghost is a house.
        EXPECT_EQ(Rules.GetCurrentEncounter(), EncounterType::House);
        EXPECT_FALSE(Named("Exchange")->IsActiveSelf());
        // Leaving lets the second round start from a fresh Enter, with the encounter written anew.
        View.Exit();
    }
}

// The trade comes onto the knock button as the cat reaches the ghost: a tap meant for the knock, landing just then,
// traded the player's candy unasked.
TEST_F(SpookyGameView, TheGhostsTradeTakesNoTapUntilItHasBeenSeen) {
    Rules.AddSeasonToken(1000);
    View.Enter();
    KnockAndPick(0);
    // Written during the reveal, before the walk sets out, so the cat arrives at a ghost by
    // walking. Entering the tab on the ghost would not show the wait this test is about.
    Progress()->CurrentEncounterType = EncounterType::SurpriseExchange;
    ASSERT_TRUE(PlayUntil(Phase::SurpriseExchange));
    const int candy = Rules.GetSeasonToken();
    // The click is raised directly, so it must be turned down by what answers the click and not
    // merely by a button that takes no touch.
    Press("Knock");
    EXPECT_EQ(Rules.GetSeasonToken(), candy) << "the trade as it comes";
    Play(UIWindow::SeenAfterSeconds);
    Press("Knock");
    EXPECT_EQ(Rules.GetSeasonToken(), candy - Rules.GetExchangeCost()) << "the trade once seen";
}

TEST_F(SpookyGameView, LeavingTheTabStopsTheTimedStepSoTheReturnShowsWhatTheRulesSay) {
    View.Enter();
    KnockAndPick(2);
    // A running timer shows that the reveal still has a step to come; without it the checks after
    // Exit would prove nothing.
    EXPECT_GT(View.PhaseTimer(), 0);
    View.Exit();
    EXPECT_EQ(View.PhaseTimer(), 0);
    EXPECT_FALSE(Named("Boxes")->IsActiveSelf());

    View.Enter();
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    // A reveal lasts 2 to 3 s by the default timing, so five seconds are enough for a forgotten
    // step to fire and start a walk.
    Play(5);
    EXPECT_EQ(View.Phase(), Phase::AwaitingChoice) << "no walk is left over from the reveal";
    EXPECT_EQ(Get<UIRect>("House")->AnchoredPosition(), View.House().StandPlace());
}

TEST_F(SpookyGameView, ABoxLeftFromAnEndedStreetIsPaidOnEntry) {
    View.Enter();
    ASSERT_TRUE(PlayUntil(Phase::AwaitingChoice));
    Press("Knock");
    // Leaving between the knock and the pick is what leaves a box pending: the basket is spent but
    // nothing has been chosen.
    View.Exit();
    ASSERT_TRUE(Rules.HasPendingBox());
    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-11-05T12:00:00Z"));
    const int candy = Rules.GetSeasonToken();
    View.Enter();
    // No frame is played after Enter, so the payment has to happen inside it. The ended street
    // then offers nothing more and rests in Depleted.
    EXPECT_FALSE(Rules.HasPendingBox());
    EXPECT_GT(Rules.GetSeasonToken(), candy);
    EXPECT_EQ(View.Phase(), Phase::Depleted);
}

// The views alone.

class SpookyViews : public CanvasTest {};

// A caller may count on this: both callbacks come, swap first, when there is nothing to animate,
// and a move replaced by a newer one stays silent from then on.
TEST_F(SpookyViews, AMoveCutShortNeverCallsBackAndOneThatCannotRunCallsBackInOrder) {
    Show(R"(<Object name="House" at="0 0" size="100 100"/>)");
    SpookyHouseView house;
    std::vector<std::string> calls;
    house.PlayMoveToNextHouse([&] { calls.push_back("swapped"); }, [&] { calls.push_back("arrived"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"swapped", "arrived"})) << "nothing bound: at once, in order";

    calls.clear();
    house.Bind(Get<UIRect>("House"), {}, {}, {}, {}, {}, {}, {}, {}, {});
    house.PlayMoveToNextHouse([&] { calls.push_back("first swapped"); }, [&] { calls.push_back("first arrived"); });
    // 0.3 s is past the swap but short of the arrival, so the second move cuts the first between
    // its two callbacks. The second is given no swap callback, which is allowed.
    RunFor(0.3f);
    house.PlayMoveToNextHouse({}, [&] { calls.push_back("second arrived"); });
    RunFor(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first swapped", "second arrived"}));
}

TEST_F(SpookyViews, TheDoorTurnsAboutItsVerticalAxis) {
    Show(R"(<Object name="House" size="100 100"><Object name="Door" size="40 60"/></Object>)");
    SpookyHouseView house;
    house.Bind(Get<UIRect>("House"), {}, {}, Get<UIRect>("Door"), {}, {}, {}, {}, {}, {});
    bool opened = false;
    house.PlayDoorOpen([&] { opened = true; });
    // The door has reached its full angle by 0.5 s, yet the callback comes only between 0.5 and
    // 0.7 s, so the open door is held for a moment before the caller goes on.
    RunFor(0.5f);
    EXPECT_FALSE(opened);
    EXPECT_NEAR(Named("Door")->LocalRotation().y, SpookyHouseView::DoorOpenAngleY, 0.01f);
    EXPECT_EQ(Named("Door")->LocalRotation().z, 0);
    RunFor(0.2f);
    EXPECT_TRUE(opened);
    // The reset takes effect at once, with no frame run, so a new house never shows the old door
    // turning back.
    house.ResetDoor();
    EXPECT_EQ(Named("Door")->LocalRotation(), Vec3(0));
}

TEST_F(SpookyViews, PropRailsLoopOverTheSlotsTheyFill) {
    struct Case {
        std::vector<float> Xs;
        float Step;
        float Span;
    };
    // The span is a whole number of steps, one for each slot filled. Props at 0, 900 and 1800 fill
    // three slots, 3 * 900 = 2700; 450 and 1350 fill two, 1800, wherever they start. Props only
    // 100 apart share one slot of 900, and an empty rail spans 0.
    for (const auto& [xs, step, span] : {Case{{0, 900, 1800}, 900, 2700}, Case{{0, 540}, 540, 1080},
                                         Case{{0, 100}, 900, 900}, Case{{}, 900, 0}, Case{{450, 1350}, 900, 1800}}) {
        EXPECT_EQ(SpookyBackgroundView::ResolveRailSpan(xs, step), span);
    }
    // The wrap line lies half a step to the left of the first slot: 0 - 900 / 2 = -450.
    EXPECT_EQ(SpookyBackgroundView::ResolveRailWrapX(0, 900), -450);

    Show(R"(<Object name="A" at="0 0" size="10 10"/><Object name="B" at="900 0" size="10 10"/>
            <Object name="C" at="1800 0" size="10 10"/>)");
    SpookyBackgroundView background;
    background.Bind({}, {}, {}, {}, {}, {}, {Get<UIRect>("A"), Get<UIRect>("B"), Get<UIRect>("C")}, {}, {});
    // One step moves the rail 900 to the left. A goes from 0 to -900, past the wrap line at -450,
    // and is put back by the span: -900 + 2700 = 1800. B goes from 900 to 0 and stays.
    background.PlayParallaxStep();
    RunFor(0.6f);
    EXPECT_EQ(Get<UIRect>("A")->AnchoredPosition().x, 1800) << "the prop that left on the left comes back on the right";
    EXPECT_EQ(Get<UIRect>("B")->AnchoredPosition().x, 0);
}

TEST_F(SpookyViews, JackpotTitlesArePacedByLettersAndKoreanHasABudgetOfItsOwn) {
    const SpookyCatTownTimingTable timing;
    // The last letter needs 0.22 s of its own, and the rest of the budget is shared among the gaps
    // between letters: eight letters have seven gaps, so 1.78 / 7, about 0.254 s each.
    EXPECT_NEAR(timing.ResolveJackpotTitleCharacterStagger(8, "English"), (2 - 0.22f) / 7, 1e-5f);
    EXPECT_NEAR(timing.ResolveJackpotTitleCharacterStagger(4, "Korean"), (1.8f - 0.22f) / 3, 1e-5f);
    EXPECT_EQ(timing.ResolveJackpotTitleBudget("korean"), 2) << "names are matched as they are written";
    // A single letter has no gap, so the answer is 0 and not a division by zero.
    EXPECT_EQ(timing.ResolveJackpotTitleCharacterStagger(1, "Korean"), 0);
    EXPECT_FLOAT_EQ(timing.ResolveTreeStopDuration(SpookyCatTownTreeRewardSlot::Ground), 2.5f);
    EXPECT_FLOAT_EQ(timing.ResolveTreeStopDuration(SpookyCatTownTreeRewardSlot::Branch), 2.1f);

    SpookyCatTownTimingTable broken;
    broken.JackpotTitleTotalOverrides = {{"Korean", -1}};
    // A negative override counts as a budget of 0, and the title still takes the 0.22 s of one
    // letter.
    EXPECT_EQ(broken.ResolveJackpotTitleBudget("Korean"), 0);
    EXPECT_FLOAT_EQ(broken.ResolveJackpotTitleSeconds("Korean"), 0.22f);

    // The title is 14 bytes in UTF-8, four syllables of three bytes plus a space and a mark, but
    // six characters; the space and the mark count too.
    EXPECT_EQ(MysteryBoxPhaseView::ResolveTopTitleCharacterCount("대박 상자!"), 6) << "letters, not bytes";
    EXPECT_EQ(MysteryBoxPhaseView::ResolveTopTitleCharacterCount("JACKPOT"), 7);
    MysteryBoxPhaseView boxes;
    // This view has nothing bound, so the durations come from its defaults.
    EXPECT_FLOAT_EQ(boxes.ResolveRevealDuration(MysteryBoxResult::Top), 3);
    EXPECT_FLOAT_EQ(boxes.ResolveRevealDuration(MysteryBoxResult::Base), 2);
}

TEST_F(SpookyViews, TheGhostShowsWhatWasBoughtAfterItsReaction) {
    Show(R"(<Object name="Stand" size="200 200"><Object name="Ghost" size="100 100"><Image name="Look"/></Object>
            <Object name="Reward" size="50 50"><Image name="Icon"/></Object></Object>)");
    SpookyExchangeView stand;
    stand.Bind({}, Get<UIRect>("Stand"), {Named("Look")}, {}, {}, Named("Reward"), Get<Image>("Icon"), {}, {});
    stand.EnterStand(0, "100", true);
    const SpriteRef icon = Sprite::Load("UI/Icons/Coin");
    bool presented = false;
    // The return value is the time until the reward shows, and the callback keeps to it: silent at
    // 0.8 s, called by 0.9 s. Callers build their own timers on it.
    EXPECT_FLOAT_EQ(stand.ShowAcceptedReward(icon, 3, -1, [&] { presented = true; }), 0.85f);
    RunFor(0.8f);
    EXPECT_FALSE(presented);
    RunFor(0.1f);
    EXPECT_TRUE(presented);
    // With 0.5 in place of -1 the wait grows by 0.3 s. An empty icon and an empty callback are
    // accepted.
    EXPECT_FLOAT_EQ(stand.ShowAcceptedReward({}, 3, 0.5f, {}), 1.15f);

    // A jump scare brings the ghost before the window; the next stand puts it back.
    stand.JumpScareRoll = [] { return 0.f; };
    bool vanished = false;
    // With the roll fixed at 0 the vanish takes the jump scare, so the test does not hang on
    // chance.
    stand.PlayGhostVanishInPlace([&] { vanished = true; });
    RunFor(0.2f);
    EXPECT_TRUE(stand.IsGhostInFront());
    RunFor(0.3f);
    EXPECT_TRUE(vanished);
    // Nothing has run since the vanish ended, so EnterStand itself has to undo the jump: the place
    // in front and the scale are both checked before another frame.
    stand.EnterStand(0, "100", true);
    EXPECT_FALSE(stand.IsGhostInFront());
    EXPECT_EQ(Named("Ghost")->LocalScale(), Vec3(SpookyExchangeView::GhostMaterializeStartScale, 1))
        << "the new entrance starts from its own pose, not the jump's";
}

}  // namespace
}  // namespace qm
