/*
 * Tests the window stack: the order of its hooks, which windows stay visible and take input, and
 * how requests queue, fail or get dropped. `WindowStack` registers probe windows that write their
 * hooks into one shared log, and `Describe` puts the stack into a line of text. Many tests start a
 * step without awaiting it, so that the next request meets a transition under way; awaiting a push
 * then tells whether its window came or was refused. `PlayerPush` adds real buttons, to check
 * which taps count while a window is coming.
 */
#include <gmock/gmock.h>

#include "core/text/Strings.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "framework/core/SceneServices.h"
#include "support/WindowTest.h"
#include "ui/stack/ITownSuspend.h"

namespace qm {
namespace {

using testing::ElementsAre;
using namespace WindowIds;

// One log for all the probes, so entries from different windows keep their order relative to each
// other.
ProcessState<std::vector<std::string>> Hooks;

class ProbeWindow final : public UIWindow {
public:
    // Thrown before the note is written, so a failed show leaves no entry in the log.
    bool ThrowsOnShow = false;
    // Runs inside the focus hook, which lets a test push a window from the middle of another step.
    std::function<void()> WhenFocused;

private:
    void OnShow() override {
        if (ThrowsOnShow) throw InvalidOperationError("torn");
        Note("show");
    }
    void OnPostShow() override { Note("shown"); }
    void OnFocus() override {
        Note("focus");
        if (WhenFocused) WhenFocused();
    }
    void OnHide() override { Note("hide"); }
    void Note(std::string_view hook) const { Hooks->push_back(fmt::format("{} {}", WindowId(), hook)); }
};
QM_COMPONENT(ProbeWindow);

class WindowStack : public WindowTest {
protected:
    // The windows cover different transitions, and those with an empty name have none. Each has a
    // tagged panel for the transition to move, whose scale and activity can be checked afterwards.
    WindowStack() {
        const auto part = R"(<UITransitionTarget name="Panel" tag="Panel"/>)";
        const std::pair<const char*, const char*> windows[] = {
            {Main, "Fade"},          {"A", "Popup"},        {"B", "Scale"},      {"C", ""},       {TownEdit, "Fade"},
            {CatFocus, "FadeBlack"}, {Connection, "Popup"}, {PlayArrowCore, ""}, {WinStreak, ""}, {LiveOpsEvent1, ""}};
        for (const auto& [id, transition] : windows) {
            AddWindow(id, fmt::format(R"(<ProbeWindow transition="{}">{}</ProbeWindow>)", transition, part));
        }
    }

    // The log is emptied after opening, so a test sees just the hooks of what it does next.
    void OpenAll(std::initializer_list<const char*> ids) {
        for (const char* id : ids) Open(id);
        Hooks->clear();
    }

    /// From the bottom up; "(Hidden)", and "Interactable*".
    static std::string Describe() {
        std::vector<std::string> words;
        for (const auto& window : UI().Stack()) {
            const std::string word = window->WindowId() + (window->IsInteractable() ? "*" : "");
            words.push_back(window->IsVisible() ? word : "(" + word + ")");
        }
        return Join(words, " ");
    }
};

TEST_F(WindowStack, HooksFollowTheTransitionsAndWindowsAreReused) {
    OpenAll({"A"});
    // The last argument asks for the screen beneath to be hidden, so A goes before B shows.
    // Without it both stay visible, as in the last line of this test.
    const auto b = Open("B", true, true);
    EXPECT_EQ(Describe(), "(A) B*");
    Await(UI().Pop());
    Settle();
    // "shown" closes a transition, so it comes last for each arriving window. Only A gets "focus",
    // since it is returned to and not newly opened.
    EXPECT_THAT(*Hooks, ElementsAre("A hide", "B show", "B shown", "B hide", "A show", "A focus", "A shown"));
    EXPECT_FALSE(b->Object().IsActive());
    // The popped window was only switched off, and the next push brings the same object back.
    // Opening A, which is still in the stack, returns it where it is instead of adding a second
    // entry.
    EXPECT_EQ(Open("B"), b);
    EXPECT_EQ(Open("A"), UI().Stack().front());
    EXPECT_EQ(Describe(), "A B*");
}

TEST_F(WindowStack, OverlaysFloatAboveTheRenumberedStackAndClearSparesLoading) {
    OpenAll({"A", Connection, "B", "C"});
    // Stack windows are numbered from 110 in tens: A 110, B 120, C 130, and the overlay stands
    // over them at 140. With B gone C moves down to 120.
    EXPECT_EQ(UI().GetWindow(Connection)->SortOrder(), 140);
    Await(UI().RemoveWindow("B"));
    EXPECT_EQ(Describe(), "A C*");
    EXPECT_EQ(UI().GetWindow("C")->SortOrder(), 120);
    EXPECT_THAT(*Hooks, ElementsAre("B hide"));

    const auto loading = Open(Loading);
    Await(UI().Clear());
    EXPECT_EQ(Describe(), "");
    // The connection overlay goes with the clear, so the loading window is the one left.
    EXPECT_THAT(UI().VisibleOverlays(), ElementsAre(loading));
}

TEST_F(WindowStack, TheMainWindowGoesInAtTheBottomAndStaysHiddenUnderACover) {
    // A is told to hide what lies below. That has to hold for a main window that arrives later and
    // is put in beneath it.
    Open("A", true, true);
    OpenAll({Main});
    EXPECT_EQ(Describe(), "(MainWindow) A*");
    Await(UI().Pop());
    Settle();
    EXPECT_EQ(Describe(), "MainWindow*");
}

TEST_F(WindowStack, AWindowThatLooksAtTheTownOpensOnlyOverTheTownsScreen) {
    // An empty stack has no town screen to look at, so this is refused too.
    EXPECT_FALSE(Open(CatFocus));
    OpenAll({Main});
    // A level, the win streak's pond and the dig take the town's place, where no tap on the town would close it.
    for (const char* cover : {PlayArrowCore, WinStreak, LiveOpsEvent1}) {
        Open(cover);
        EXPECT_FALSE(Open(CatFocus)) << cover;
        Await(UI().Pop());
    }
    EXPECT_EQ(Open(CatFocus), UI().Stack().back());
    EXPECT_EQ(Describe(), "(MainWindow) CatFocusWindow*");

    // Tapped as a clear begins, it would come after it, onto an empty screen.
    UI().Clear().Forget();
    EXPECT_FALSE(Await(UI().Push(CatFocus)));
    EXPECT_EQ(Describe(), "");
}

TEST_F(WindowStack, AClearOrARestartDropsThePushesThatWait) {
    OpenAll({"A", "B"});
    // Neither step is awaited: the push queues behind a clear and is dropped by it, giving back an
    // empty window.
    UI().Pop().Forget();
    UI().Clear().Forget();
    EXPECT_FALSE(Await(UI().Push("C")));

    const auto covered = Open("A");
    // One push is in its transition and another waits behind it when the restart comes.
    const auto running = UI().Push("B", true, true);
    const auto waiting = UI().Push("C");
    UI().SetInputBlock(true);
    UI().ResetForRestart();
    // All five must be false: both pushes come back empty, the handle to the old window no longer
    // leads anywhere, and the input block is lifted.
    EXPECT_FALSE(Await(running) || Await(waiting) || covered || UI().IsInputBlocked());
    // The new window counts as the first, so nothing of the old stack is remembered.
    EXPECT_TRUE(Open("A") && UI().CurrentContext()->IsFirstWindow);
}

TEST_F(WindowStack, WhatAWindowAsksForAsAClearUncoversItGoesWithTheClear) {
    // As the main screen's offers do when the window above it goes, while a clear is taking the main screen too.
    const auto below = Open<ProbeWindow>("A");
    Open("B");
    Task<UIManager::Window> offer;
    // Taking B away gives A the focus while the clear is still going, and that is when the push is
    // made. Were it allowed to outlive the clear, C would stand alone on an emptied screen.
    below->WhenFocused = [&] { offer = UI().Push("C"); };
    Await(UI().Clear());
    EXPECT_FALSE(Await(offer));
    EXPECT_EQ(Describe(), "");
}

TEST_F(WindowStack, APopThatFindsTheMainWindowOnTopLeavesIt) {
    OpenAll({Main, "A"});
    // The first pop takes A, and the second has its turn when the main window is on top. Only a
    // clear takes that one.
    UI().Pop().Forget();
    Await(UI().Pop());
    Settle();
    EXPECT_EQ(Describe(), "MainWindow*");
    Await(UI().Clear());
    EXPECT_EQ(Describe(), "");
}

TEST_F(WindowStack, PopIfTopClosesOnlyItsOwnWindow) {
    OpenAll({Main, "A", "B"});
    UI().RemoveWindow("A").Forget();
    // Asked twice, as by two quick taps on a close button. The second request finds B gone or
    // going and must not take the window beneath instead.
    UI().PopIfTop("B").Forget();
    Await(UI().PopIfTop("B"));
    Settle();
    EXPECT_EQ(Describe(), "MainWindow*");
}

TEST_F(WindowStack, AFailedStepReachesItsCallerAndTheNextOneRuns) {
    // The flag survives the pop because the same window object is reused, so the push below meets
    // it.
    Open<ProbeWindow>("C")->ThrowsOnShow = true;
    Await(UI().Pop());
    EXPECT_THROW(Await(UI().Push("C")), InvalidOperationError);
    // An unknown id gives an empty window and a logged error, which `TakeError` collects. The last
    // open shows that neither failure blocks the queue.
    EXPECT_FALSE(Open("Nowhere"));
    EXPECT_TRUE(TestLog::TakeError("Nowhere"));
    EXPECT_TRUE(Open("A"));
}

/// A screen over the town whose "Shop" asks for a card as the player taps it, and a cat in the town that does the same.
class PlayerPush : public WindowStack {
protected:
    // Buy has the same anchor, position and size as Shop, so one point on the screen hits
    // whichever of the two is on top. The cat stands outside the windows and can be tapped past
    // them.
    PlayerPush() {
        AddWindow("Menu", R"(<UIWindow transition="Fade"><Button name="Shop" anchor="top" at="0 -300" size="300"/>
                             <Button name="Friends" anchor="bottom" at="0 300" size="300"/></UIWindow>)");
        AddWindow("Card", R"(<UIWindow><Button name="Buy" anchor="top" at="0 -300" size="300"/></UIWindow>)");
        Show(R"(<Button name="Cat" anchor="bottom-left" at="200 200" size="200"/>)");
        _catAsks = Get<Button>("Cat")->OnClick.Watch([this] { _askedByTheCat = UI().Push("Card"); });
    }

    // The cat's latest request; another tap on it overwrites the task.
    Task<UIManager::Window> _askedByTheCat;
    // Held as a member so that the cat goes on asking for as long as the fixture lives.
    Subscription _catAsks;
};

// The rest of a quick burst after a tap that asks for a window lands on nothing until the window is there: neither on
// the town beneath, where a cat's card would open over the shop, nor on the screen that the window is about to cover.
// Once it is there, a tap aimed at it acts once it has stood.
TEST_F(PlayerPush, NoPressIsTakenWhileTheWindowAskedForIsOnItsWay) {
    struct Case {
        const char* Name;
        bool HidesCurrent;
        bool WaitsItsTurn;
    };
    // Counted across all three cases, so a tap that slipped through in an earlier one would still
    // show.
    const EventCounter cat(Get<Button>("Cat")->OnClick);
    for (const auto& [name, hidesCurrent, waitsItsTurn] :
         {Case{"behind the hide of the screen it covers", true, false}, Case{"behind a step under way", false, true},
          Case{"behind both", true, true}}) {
        SCOPED_TRACE(name);
        Open("Menu");
        const EventCounter friends(Get<Button>("Menu/Friends")->OnClick);
        const Subscription asks =
            Get<Button>("Menu/Shop")->OnClick.Watch([=] { UI().Push("Card", true, hidesCurrent).Forget(); });
        if (waitsItsTurn) {
            Open(Connection);
            // Removing the overlay without awaiting it keeps the stack busy, and the push must
            // wait for that step.
            UI().RemoveWindow(Connection).Forget();
        }
        const Vec2 shopAt = CenterOf("Menu/Shop");
        TapNow(shopAt);
        for (const char* beside : {"Cat", "Menu/Friends", "Cat"}) TapNow(CenterOf(beside));
        // Had the card arrived already, it could have swallowed the taps and the zero below would
        // mean nothing.
        ASSERT_NE(UI().GetTopWindowId(), "Card") << "the taps came while the card was on its way";
        EXPECT_EQ(cat.Count + friends.Count, 0);
        // Kept for the late press below, which needs a time at which the card had not arrived.
        const double onItsWayAt = Time::UnscaledNow();

        ASSERT_TRUE(RunUntil([] { return UI().GetTopWindowId() == "Card" && !UI().IsNavigating(); }));
        EXPECT_TRUE(PressRule::WouldTakeAt(CenterOf("Cat"))) << "from the frame in which it is there";
        const EventCounter buy(Get<Button>("Card/Buy")->OnClick);
        // One that came down before, read only now by a slow frame, was aimed at the screen beneath.
        InputFeed::Press(shopAt, 0, onItsWayAt);
        Tick();
        InputFeed::Release();
        Tick();
        EXPECT_EQ(buy.Count, 0) << "a press that came down while the card was on its way";
        Tap(shopAt);
        EXPECT_EQ(buy.Count, 1);
        Await(UI().Pop());
        Settle();
        // Leaves a pause, so that the next case's taps do not run on from this one's.
        RunFor(PressRule::RunGapSeconds);
    }
}

// A press that reaches nothing asks for nothing: a window pushed in the frame in which it lifts, by something else,
// holds no other press on its way.
TEST_F(PlayerPush, APressRefusedAsksForNoWindowAsItLifts) {
    Open("Menu");
    const EventCounter cat(Get<Button>("Cat")->OnClick);
    Open(Connection);
    // A step under way, so that the card pushed below cannot arrive at once.
    UI().RemoveWindow(Connection).Forget();
    // Treats the button as newly arrived, so the press on it is refused although it hits.
    PressRule::Renew(*Named("Menu/Friends"));
    InputFeed::Press(CenterOf("Menu/Friends"));
    Tick();
    InputFeed::Release();
    Tick();
    // Pushed by code right after the finger lifts. Had the refused press counted as asking, this
    // push would be taken for its answer and the cat's tap would be lost.
    const auto card = UI().Push("Card", true, true);
    TapNow(CenterOf("Cat"));
    ASSERT_FALSE(card.IsDone()) << "the card was still on its way";
    EXPECT_EQ(cat.Count, 1);
}

// A push that waits long for its turn, here behind the slow hide of the screen it covers, holds the presses no longer
// than `PressRule::AimSeconds` from the asking press: the screen is never dead for long to a player who taps on.
TEST_F(PlayerPush, APushLongOnItsWayHoldsThePressesNoLongerThanTheAim) {
    // Three seconds of hiding outlast the longest hold, which leaves time to tap after the hold
    // ends and before the card comes.
    AddResource("Transitions/Slow.xml", R"(<Transition kind="Fade" duration="3"/>)");
    AddWindow("SlowMenu", R"(<UIWindow transition="Slow"><Button name="Shop" anchor="top" at="0 -300" size="300"/>
                             </UIWindow>)");
    Open("SlowMenu");
    const EventCounter cat(Get<Button>("Cat")->OnClick);
    const Subscription asks =
        Get<Button>("SlowMenu/Shop")->OnClick.Watch([] { UI().Push("Card", true, true).Forget(); });
    Tap("SlowMenu/Shop");
    // The hold is measured from the press, and `Tap` has run two frames on since then.
    const double askedAt = Time::UnscaledNow() - 2 * FrameTime;
    RunFor(PressRule::AimSeconds - 0.2f);
    TapNow(CenterOf("Cat"));
    EXPECT_EQ(cat.Count, 0) << "a press while the card is on its way";
    // Runs the rest of the way to 0.05 s past the limit. The time already spent, the tap on the
    // cat included, is taken off, so the check falls just after the hold's end.
    RunFor(PressRule::AimSeconds + 0.05f - static_cast<float>(Time::UnscaledNow() - askedAt));
    ASSERT_NE(UI().GetTopWindowId(), "Card") << "still on its way";
    EXPECT_TRUE(PressRule::WouldTakeAt(CenterOf("Cat")));
    TapNow(CenterOf("Cat"));
    EXPECT_EQ(cat.Count, 1) << "the longest hold has ended";
    // The limit of 5 s leaves room for the slow hide.
    ASSERT_TRUE(RunUntil([] { return UI().GetTopWindowId() == "Card" && !UI().IsNavigating(); }, 5));
}

// A push that is refused or dropped when its turn comes gives the presses back in that very frame, and one that a
// restart leaves unfinished once the aim is over; one asked for after the restart holds until its own end.
TEST_F(PlayerPush, ARefusedOrDroppedPushGivesThePressesBackAtOnce) {
    // Not const, unlike in the other tests, because the count starts over with each case.
    EventCounter cat(Get<Button>("Cat")->OnClick);
    const auto stepUnderWay = [this] {
        Open(Connection);
        UI().RemoveWindow(Connection).Forget();
    };
    // With no tutorial completed the first launch counts as running, and its gate refuses the
    // card.
    const auto firstLaunch = [] { Save().Progress().SetCompletedTutorialIndices({}); };
    struct Case {
        const char* Name;
        std::function<void()> Ahead;
        bool Restarts;
    };
    for (const auto& [name, ahead, restarts] :
         {Case{"dropped by a clear that ran first", [] { UI().Clear().Forget(); }, false},
          Case{"dropped by a restart", stepUnderWay, true},
          Case{"refused by the first launch's gate", [&] { stepUnderWay(), firstLaunch(); }, false}}) {
        SCOPED_TRACE(name);
        OpenAll({Main});
        cat.Count = 0;
        // Has to come before the tap, so that the card is queued behind it and still on its way
        // when the next press is tried.
        ahead();
        Tap("Cat");
        // A copy, since the second tap on the cat replaces the member with a new request.
        const Task<UIManager::Window> asked = _askedByTheCat;
        ASSERT_FALSE(PressRule::WouldTakeAt(CenterOf("Cat")));
        TapNow(CenterOf("Cat"));
        // The one counted is the tap that asked for the card; the next is held back.
        EXPECT_EQ(cat.Count, 1) << "a press while the card is on its way";
        if (restarts) {
            // A restart gives no promise for this very frame, so the check that follows is left
            // out for it.
            UI().ResetForRestart();
        } else {
            ASSERT_TRUE(RunUntil([&] { return asked.IsDone(); }));
        }
        if (!restarts) EXPECT_TRUE(PressRule::WouldTakeAt(CenterOf("Cat")));
        // This tap asks for a card too; the clear at the end of the round removes whatever comes
        // of it.
        Tap("Cat");
        EXPECT_EQ(cat.Count, 2);
        EXPECT_FALSE(Await(asked));
        Await(UI().Clear());
        Settle();
    }

    // The requests from before the restart have run out; a card asked for over the screen waits for the screen's hide.
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    Open("Menu");
    const Subscription asks = Get<Button>("Menu/Shop")->OnClick.Watch([] { UI().Push("Card", true, true).Forget(); });
    Tap("Menu/Shop");
    EXPECT_FALSE(PressRule::WouldTakeAt(CenterOf("Cat")));
    ASSERT_TRUE(RunUntil([] { return UI().GetTopWindowId() == "Card" && !UI().IsNavigating(); }));
    EXPECT_TRUE(PressRule::WouldTakeAt(CenterOf("Cat")));
}

// One window id is opened with two templates. The second destroys the window made from the first,
// so `first` no longer points at anything, and the plain object in Bare gets the class that the id
// names.
TEST_F(WindowStack, AnotherTemplateReplacesTheWindowAndABareOneGetsItsClass) {
    AddWindow("Bare", "<Object/>");
    const auto first = Open("ProbeWindow", "A");
    Await(UI().Pop());
    const auto second = Open<ProbeWindow>("ProbeWindow", "Bare");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->PrefabName(), "Bare");
    EXPECT_FALSE(first);
}

TEST_F(WindowStack, TheFirstLaunchAdmitsOnlyItsOwnWindows) {
    // The game logic is taken down before the save is emptied and built again after the reload, so
    // that it reads a save without progress.
    GameLogic::Dispose();
    SaveDataController::OverwriteRawJsonOnDisk("");
    SaveDataController::Instance()->ResetForRestart();
    GameLogic::Initialize();
    EXPECT_FALSE(Open("A"));
    EXPECT_TRUE(Open(Confirm));
    EXPECT_TRUE(UIManager::CanPushWindowDuringTutorial(Main));
    // The result is not used. What counts is that the main window, still admitted just before, is
    // refused after this call.
    GameLogic::TutorialProgress().ShouldClearMainOnFirstLaunchEntry();
    EXPECT_FALSE(Open(Main));
}

TEST_F(WindowStack, ATownModeClosesTheOtherWindowsUnlessDeferred) {
    OpenAll({Main, "A", "B"});
    // Held while the town mode opens, this keeps the windows below it in the stack, merely hidden.
    // Running it does the cleanup that was put off, and the main window is spared.
    auto deferral = UI().DeferExclusiveModeCleanup();
    Open(TownEdit);
    EXPECT_EQ(Describe(), "(MainWindow) (A) (B) TownEditWindow*");
    deferral.Run();
    Tick();
    EXPECT_EQ(Describe(), "(MainWindow) TownEditWindow*");
}

TEST_F(WindowStack, AnEmptyScreenGetsItsHomeBackUnlessSomebodyWantsItEmpty) {
    OpenAll({Main, "A"});
    Await(UI().Clear());
    // Three seconds pass with the repair not yet allowed, so the empty screen stays. Once allowed,
    // it takes about two: nothing at 1.9 s, the main window at 2.1 s.
    RunFor(3);
    AllowEmptyScreenRepair();
    RunFor(1.9f);
    EXPECT_EQ(Describe(), "");
    RunFor(0.2f);
    EXPECT_EQ(Describe(), "MainWindow*");

    // Hidden on purpose for a cinematic, the main window is left alone for much longer. At 19.9 s
    // the screen is still empty; at 20.1 s the window is shown again and an error is logged.
    EXPECT_TRUE(UI().SetWindowVisibleForCinematic(Main, false));
    RunFor(19.9f);
    EXPECT_EQ(UI().GetTopWindowId(), "");
    RunFor(0.2f);
    EXPECT_TRUE(TestLog::TakeError("WindowIds=MainWindow"));
    EXPECT_EQ(Describe(), "MainWindow*");
}

TEST_F(WindowStack, AConditionPicksTheTransition) {
    AddWindow("D", R"(<UIWindow transition="Fade"><when previous="A" show="FadeBlack"/></UIWindow>)");
    // As `std::string`, `previous == "A"` compares the text; with plain pointers it would compare
    // addresses.
    for (const std::string previous : {"B", "A"}) {
        Open(previous);
        Await(UI().Push("D"));
        // The black panel belongs to the other transition, so its presence tells which one was
        // picked. It must be gone after the pop.
        EXPECT_EQ(Named("BlackPanel_Transition") != nullptr, previous == "A");
        Await(UI().Pop());
        EXPECT_FALSE(Named("BlackPanel_Transition"));
    }
}

TEST_F(WindowStack, OnlyAnOpaquePictureOverTheWholeScreenCovers) {
    // A margin of 0.4 still passes as full screen, while 0.6 on one side does not. An alpha of
    // 0.99, on the picture or from a group around it, is not opaque, and the window's own mode
    // overrules its content both ways.
    const std::pair<const char*, bool> cases[] = {
        {R"(<Image name="I" margin="0.4"/>)", true},
        {R"(<Image name="I" margin="0 0 0.6 0"/>)", false},
        {R"(<Image name="I" margin="0" color="ink 0.99"/>)", false},
        {R"(<CanvasGroup name="G" alpha="0.5"><Image name="I" margin="0"/></CanvasGroup>)", false},
        {R"(<Label name="L" margin="0"/>)", false},
        {R"(<UIWindow occlusionMode="ForceOpaque"/>)", true},
        {R"(<UIWindow occlusionMode="ForceTransparent"/><Image name="I" margin="0"/>)", false}};
    for (int index = 0; const auto& [content, covers] : cases) {
        // Each case has its own id, so no window of an earlier case is reused.
        const std::string id = fmt::format("Cover{}", ++index);
        AddWindow(id, fmt::format("<UIWindow>{}</UIWindow>", content));
        EXPECT_EQ(Open(id)->IsFullScreenOpaque(), covers) << content;
    }
}

TEST_F(WindowStack, TheTownRestsBehindACoverButAnothersSuspensionIsLeftAlone) {
    // `BeginResume` does nothing on purpose: the flag falls only when a resume is completed.
    struct FakeTown : Shared, ITownSuspend {
        bool IsSuspended() const override { return Rests; }
        void Suspend() override { Rests = true; }
        void BeginResume() override {}
        void CompleteResume() override { Rests = false; }
        void Resume() override { Rests = false; }
        bool Rests = false;
    } town;
    SceneServices::Register<ITownSuspend>(&town);
    AddWindow("Cover", R"(<UIWindow transition="Fade" occlusionMode="ForceOpaque"/>)");
    // On the first pass the town is awake: it may rest only some time after the cover has arrived,
    // and wakes within a frame of the pop. On the second somebody else had suspended it, and the
    // stack must not wake it.
    for (const bool restedAlready : {false, true}) {
        town.Rests = restedAlready;
        Await(UI().Push("Cover"));
        Tick(5);
        EXPECT_EQ(town.Rests, restedAlready);
        RunFor(1);
        EXPECT_TRUE(town.Rests);
        UI().Pop().Forget();
        Tick();
        EXPECT_EQ(town.Rests, restedAlready);
    }
}

TEST_F(WindowStack, AStormOfRequestsInTheMiddleOfTransitionsLeavesItSound) {
    static constexpr std::array Ids{Main, "A", "B", "C", TownEdit, CatFocus, Connection};
    AllowEmptyScreenRepair();
    OpenAll({Main});
    // A fixed seed, so a failing round can be run again.
    Random chance(7);
    for (int round = 0; round < 120 && !HasFailure(); ++round) {
        for (int request = 0; request < 12; ++request) {
            const char* id = chance.Pick(Ids);
            const bool animate = chance.Chance(0.75);
            // Numbers without a case of their own fall to the push, which makes it the most
            // frequent request and keeps windows on the stack.
            switch (chance.Next(12)) {
                case 0:
                case 1: UI().Pop(animate).Forget(); break;
                case 2:
                case 3: UI().RemoveWindow(id, animate).Forget(); break;
                case 4: UI().Hide(id, animate); break;
                case 5: UI().Show(id, animate); break;
                case 6: (chance.Chance(0.3) ? UI().Clear(animate) : UI().PopIfTop(id)).Forget(); break;
                default: UI().Push(id, animate, chance.Chance(0.3)).Forget();
            }
            // Between no frame and seven, so requests meet transitions at different stages or land
            // in the same frame.
            Tick(chance.Next(8));
        }
        Settle();
        RunFor(0.5f);
        Settle();

        SCOPED_TRACE(fmt::format("round {}: {}", round, Describe()));
        // Asserted, because the checks below hold only for a stack at rest.
        ASSERT_FALSE(UI().IsNavigating());
        EXPECT_FALSE(Named("BlackPanel_Transition"));
        const auto stack = UI().Stack();
        const auto top = UI().GetTopVisibleStackWindow();
        for (const char* id : Ids) {
            const auto window = UI().GetWindow(id);
            if (!window) continue;
            SCOPED_TRACE(id);
            // Broken-off transitions must leave nothing behind: the object is active exactly when
            // the window is visible, and a visible one has full alpha and an unscaled panel.
            EXPECT_EQ(window->Object().IsActive(), window->IsVisible());
            if (window->IsVisible()) {
                const auto panel = window->Object().Find("Panel");
                EXPECT_EQ(window->WindowGroup()->Alpha(), 1);
                EXPECT_TRUE(panel->IsActive() && panel->WorldScale() == Vec3(1));
            }
            // An overlay lies outside the stack, so the rules on input and order below do not
            // apply to it.
            if (UIManager::IsPassThroughOverlayWindowId(id)) continue;
            EXPECT_EQ(window->IsInteractable(), window == top);
            // A visible window must be in the stack; a hidden one may be in it or not.
            EXPECT_GE(std::ranges::count(stack, window), window->IsVisible() ? 1 : 0);
            if (top && top->HidesWindowsBelow()) EXPECT_EQ(window->IsVisible(), window == top);
        }
        // No gaps after any mix of removals: the orders run 110, 120, 130 from the bottom up.
        for (int order = 100; const auto& window : stack) EXPECT_EQ(window->SortOrder(), order += 10);
        // Once it is in the stack, the main window is the lowest, and some window is visible.
        if (const auto main = UI().GetWindowInStack(Main)) EXPECT_TRUE(top && main == stack.front());
    }
}

}  // namespace
}  // namespace qm
