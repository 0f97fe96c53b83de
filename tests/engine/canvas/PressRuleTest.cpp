#include "engine/canvas/pointer/PressRule.h"

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

/// A card's "Continue" over the spot where "Play" comes once the card has gone, and "Far" across the screen. Frames
/// of a sixteenth of a second keep every moment exact.
class PressRuleTest : public CanvasTest {
protected:
    static constexpr float Frame = 1.f / 16;

    PressRuleTest() {
        Show(R"(
            <CanvasGroup name="Window">
              <Button name="Play" size="400 200" active="false"/>
              <Button name="Far" size="400 200" position="0 -600"/>
              <Button name="Continue" size="400 200"/>
            </CanvasGroup>)");
        RunUntilAt(Time::UnscaledNow() + 1);
    }

    void RunUntilAt(double moment) {
        while (Time::UnscaledNow() < moment) Tick(1, Frame);
    }

    /// Presses at that moment, reading it in the next frame or, for a late frame, `lateBy` after it.
    PressVerdict PressAt(double moment, std::string_view where, double lateBy = 0) {
        return PressAt(moment, CenterOf(where), lateBy);
    }

    PressVerdict PressAt(double moment, Vec2 point, double lateBy = 0) {
        RunUntilAt(moment - Frame);
        InputFeed::Press(point, 0, moment);
        Tick(1, static_cast<float>(std::max<double>(Frame, moment + lateBy - Time::UnscaledNow())));
        const PressVerdict verdict = PressRule::Judge({.FingerId = 0, .Position = point, .PressedAt = moment});
        Release();
        return verdict;
    }

    /// The card goes and "Play" comes in its place, first drawn a frame later; gives that moment.
    double ContinueGoes() {
        Named("Continue")->SetActive(false);
        Named("Play")->SetActive(true);
        Tick(1, Frame);
        return PressRule::StandSince(*Named("Play"));
    }
};

TEST_F(PressRuleTest, WhatCameUnderATappingFingerTakesNoneOfItsEchoes) {
    struct Case {
        std::string Name;
        /// Seconds from the tap that closed the card, which "Play" then stands from 0.3.
        std::vector<double> Presses;
        std::vector<PressVerdict> Verdicts;
        std::string_view Where = "Play";
    };
    using enum PressVerdict;
    const Case cases[] = {
        {"a tap half a second after the close", {0.5}, {Refused}},
        {"a tap a little later", {0.55}, {Refused}},
        {"a tap once the finger has paused half a second after Play came", {0.8}, {Taken}},
        {"a steady finger every 0.4 s, until a second and a half after Play came",
         {0.4, 0.8, 1.2, 1.6, 2.0},
         {Refused, Refused, Refused, Refused, Taken}},
        {"a fast finger every 0.2 s",
         {0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 2.0},
         {Refused, Refused, Refused, Refused, Refused, Refused, Refused, Taken}},
        {"a tap across the screen on what stood since 0.3", {0.55}, {Taken}, "Far"},
        {"a tap across the screen on what stood too short a while", {0.5}, {Refused}, "Far"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        PressRule::Reset();
        RunUntilAt(Time::UnscaledNow() + 2);
        Named("Play")->SetActive(false);
        Named("Continue")->SetActive(true);
        RunUntilAt(Time::UnscaledNow() + 1);
        if (test.Where == "Far") Named("Far")->SetActive(false);

        const double closedAt = Time::UnscaledNow() + 2 * Frame;
        ASSERT_EQ(PressAt(closedAt, "Continue"), Taken);
        RunUntilAt(closedAt + 0.3 - 2 * Frame);
        const double came = ContinueGoes();
        if (test.Where == "Far") {
            Named("Far")->SetActive(true);
            Tick(1, Frame);
        }
        if (test.Where == "Far") ASSERT_EQ(PressRule::StandSince(*Named("Far")), came + Frame);
        std::vector<PressVerdict> verdicts;
        for (const double press : test.Presses) {
            verdicts.push_back(PressAt(came + (press - 0.3) + (test.Where == "Far" ? Frame : 0), test.Where));
        }
        EXPECT_EQ(verdicts, test.Verdicts);
    }
}

// A run on what covers the whole screen, the world beneath the canvases, ends when the finger pauses: an aimed tap
// after the pause begins its own, and the card that it opens is not in the place of the first.
TEST_F(PressRuleTest, ARunEndsWhenTheFingerPausesThoughItCoveredTheWholeScreen) {
    const Vec2 world(10, 10);
    Named("Continue")->SetActive(false);
    RunUntilAt(Time::UnscaledNow() + 1);
    ASSERT_EQ(PressAt(Time::UnscaledNow() + Frame, world), PressVerdict::Taken);
    RunUntilAt(Time::UnscaledNow() + 2);
    const double aimedAt = Time::UnscaledNow() + Frame;
    ASSERT_EQ(PressAt(aimedAt, "Far"), PressVerdict::Taken);
    Named("Continue")->SetActive(true);
    Tick(1, Frame);
    const double came = PressRule::StandSince(*Named("Continue"));
    EXPECT_EQ(PressAt(came + 0.3, "Continue"), PressVerdict::Taken);
}

TEST_F(PressRuleTest, AClosingCardsControlsAreNotReady) {
    EXPECT_TRUE(PressRule::IsReady(*Named("Continue")));
    // As a card goes it catches every finger and does nothing with it.
    const auto group = Get<CanvasGroup>("Window");
    group->SetInteractable(false);
    group->SetBlocksRaycasts(true);
    EXPECT_FALSE(PressRule::IsReady(*Named("Continue")));
    EXPECT_FALSE(PressRule::WouldTakeAt(CenterOf("Continue")));
}

TEST_F(PressRuleTest, APressIsJudgedAtItsMomentHoweverLateItsFrame) {
    const double pressedAt = Time::UnscaledNow() + 0.5;
    RunUntilAt(pressedAt);
    // "Play" came in the long frame that reads the press: drawn after it, it takes nothing from it.
    InputFeed::Press(CenterOf("Continue"), 0, pressedAt);
    Named("Continue")->SetActive(false);
    Named("Play")->SetActive(true);
    Tick(1, 0.8f);
    EXPECT_EQ(PressRule::Judge({.Position = CenterOf("Play"), .PressedAt = pressedAt}), PressVerdict::Refused);
    Release();

    // What had stood only a moment when the finger came down takes nothing, though it has stood long by the frame.
    const double came = PressRule::StandSince(*Named("Play"));
    EXPECT_EQ(PressAt(came + 0.2, "Play", 0.6), PressVerdict::Refused);
    EXPECT_EQ(PressAt(Time::UnscaledNow() + Frame, "Play"), PressVerdict::Taken);
}

TEST_F(PressRuleTest, ARefusedPressDoesNothingAtItsReleaseAndEveryEntranceHearsOneVerdict) {
    const EventCounter clicks(Get<Button>("Play")->OnClick);
    const double came = ContinueGoes();
    EXPECT_FALSE(PressRule::IsReady(*Named("Play")));
    EXPECT_FALSE(PressRule::WouldTakeAt(CenterOf("Play")));
    EXPECT_FALSE(PressRule::WhyRefusedAt(CenterOf("Play")).empty());

    RunUntilAt(came + 0.1);
    InputFeed::Press(CenterOf("Play"), 0, came + 0.1);
    RunUntilAt(came + 1);
    const Touch press{.Position = CenterOf("Play"), .PressedAt = came + 0.1};
    EXPECT_EQ(PressRule::Judge(press), PressVerdict::Refused);
    EXPECT_TRUE(PressRule::IsReady(*Named("Play"))) << "a new press now would be taken";
    Release();
    EXPECT_EQ(clicks.Count, 0);

    Tap("Play");
    EXPECT_EQ(clicks.Count, 1);
}

TEST_F(PressRuleTest, NoPressIsTakenWhileTheWindowAskedForIsOnItsWayNorLongerThanTheAim) {
    const double askedAt = Time::UnscaledNow();
    {
        const ScopeGuard asking = PressRule::Asking(askedAt);
        EXPECT_EQ(PressAt(askedAt + 0.3, "Far"), PressVerdict::Refused);
        RunUntilAt(askedAt + 0.6);
        // Down while it was on its way, read once it has been pushed: still refused.
        InputFeed::Press(CenterOf("Far"), 0, askedAt + 0.55);
    }
    Tick(1, Frame);
    EXPECT_EQ(PressRule::Judge({.Position = CenterOf("Far"), .PressedAt = askedAt + 0.55}), PressVerdict::Refused);
    Release();
    EXPECT_EQ(PressAt(Time::UnscaledNow() + Frame, "Far"), PressVerdict::Taken) << "after the push has ended";

    const double longAskedAt = Time::UnscaledNow();
    const ScopeGuard asking = PressRule::Asking(longAskedAt);
    EXPECT_EQ(PressAt(longAskedAt + 1.4, "Far"), PressVerdict::Refused);
    EXPECT_EQ(PressAt(longAskedAt + 1.6, "Far"), PressVerdict::Taken) << "a push long on its way holds no longer";
}

TEST_F(PressRuleTest, ASecondFingerReachesNoControl) {
    InputFeed::Press(CenterOf("Far"), 0);
    Tick(1, Frame);
    InputFeed::Press(CenterOf("Continue"), 1);
    Tick(1, Frame);
    const Touch second{.FingerId = 1, .Position = CenterOf("Continue"), .PressedAt = Time::UnscaledNow()};
    EXPECT_EQ(PressRule::Judge(second), PressVerdict::SecondFinger);
    Release(1);
    Release(0);
}

/// The world beneath the canvases, as the board: a press in its first quarter second is judged at its lift.
TEST_F(PressRuleTest, APressOnAWorldViewTooNewIsJudgedAtItsLift) {
    const Handle<SceneObject> board = SceneObject::Create("Board");
    PressRule::SetWorldView([&] { return board.Get(); });
    Named("Window")->SetActive(false);
    Tick(1, Frame);
    PressRule::Renew(*board);
    Tick(1, Frame);
    const double came = PressRule::StandSince(*board);

    const Vec2 point = Middle;
    RunUntilAt(came + 0.1);
    InputFeed::Press(point, 0, came + 0.1);
    Tick(1, Frame);
    const Touch press{.Position = point, .PressedAt = came + 0.1};
    EXPECT_EQ(PressRule::Judge(press), PressVerdict::Early);
    EXPECT_FALSE(PressRule::TakesAtLift(press)) << "lifted before the board had stood";
    RunUntilAt(came + 0.3);
    EXPECT_TRUE(PressRule::TakesAtLift(press));
    EXPECT_FALSE(PressRule::Takes(press)) << "whatever hears it as it comes down takes it as refused";
    Release();

    PressRule::SetWorldView([] { return nullptr; });
    EXPECT_FALSE(PressRule::WouldTakeAt(point)) << "no world view takes a press now";
    PressRule::SetWorldView({});
}

}  // namespace
}  // namespace qm
