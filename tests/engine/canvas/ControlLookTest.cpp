#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/pointer/PressRule.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

/// A look and a verdict at one moment: what the control showed as the finger came down, and what became of the press.
struct Seen {
    ControlLook Look;
    PressVerdict Verdict;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    constexpr const char* Looks[] = {"Normal", "Held", "Disabled", "NotReady"};
    *out << Looks[static_cast<int>(seen.Look)] << " and " << EnumName(seen.Verdict);
}

/// A card's "Continue" over where "Play" comes once the card has gone, and a column of three rows, the top one of
/// which goes when it is tapped. Frames of a sixteenth of a second keep every moment exact.
class ControlLookTest : public CanvasTest {
protected:
    static constexpr float Frame = 1.f / 16;
    static constexpr std::string_view EveryPlace = R"(
        <Button name="Play" size="400 200" position="0 400" active="false"/>
        <Button name="Continue" size="400 200" position="0 400"/>
        <Column name="Rows" size="600 auto" pivot="top" at="0 -100">
          <Button name="Top" size="fill 200"/>
          <Button name="Middle" size="fill 200"/>
          <Button name="Bottom" size="fill 200"/>
        </Column>)";

    ControlLookTest() {
        Show(std::string(EveryPlace));
        Get<Button>("Top")->OnClick.Subscribe(&_clicks, [] { Named("Top")->SetActive(false); });
        Get<Button>("Middle")->OnClick.Subscribe(&_clicks, [this] { ++_middleClicks; });
        RunUntilAt(Time::UnscaledNow() + 1);
    }

    void RunUntilAt(double moment) {
        while (Time::UnscaledNow() < moment - 1e-6) Tick(1, Frame);
    }
    static ControlLook LookOf(std::string_view control) { return Get<Selectable>(control)->Look(); }

    /// Waits until that moment, notes how the control there looks, and taps it with a finger that came down then.
    Seen TapAt(double moment, Vec2 point, std::string_view control) {
        RunUntilAt(moment);
        const ControlLook look = LookOf(control);
        InputFeed::Press(point, 0, moment);
        Tick(1, Frame);
        const PressVerdict verdict = PressRule::Judge({.FingerId = 0, .Position = point, .PressedAt = moment});
        Release();
        return {look, verdict};
    }
    Seen TapAt(double moment, std::string_view control) { return TapAt(moment, CenterOf(control), control); }

    struct Listener final : Tracked {};
    Listener _clicks;
    int _middleClicks = 0;
};

TEST_F(ControlLookTest, ACardsControlsLookNotReadyThroughItsFirstQuarterSecondAndReadyFromTheFrameTheyTakeAPress) {
    Named("Continue")->SetActive(false);
    Named("Play")->SetActive(true);
    EXPECT_EQ(LookOf("Play"), ControlLook::NotReady) << "in the frame that first draws it";
    // Switched off, as the out-of-hearts card's buttons through their wait, it looks switched off as it always did.
    Get<Button>("Play")->SetInteractable(false);
    EXPECT_EQ(LookOf("Play"), ControlLook::Disabled);
    Get<Button>("Play")->SetInteractable(true);
    Tick(1, Frame);
    const double came = PressRule::StandSince(*Named("Play"));

    // Frame by frame, the look agrees with what a press there now would meet.
    while (Time::UnscaledNow() < came + 0.5) {
        const bool isReady = PressRule::WouldTakeAt(CenterOf("Play"));
        EXPECT_EQ(LookOf("Play"), isReady ? ControlLook::Normal : ControlLook::NotReady)
            << Time::UnscaledNow() - came << " s after it came";
        EXPECT_EQ(isReady, Time::UnscaledNow() - came >= PressRule::StandSeconds);
        Tick(1, Frame);
    }
    // Pressed, a ready control darkens as it always did.
    InputFeed::Press(CenterOf("Play"), 0);
    Tick(1, Frame);
    EXPECT_EQ(LookOf("Play"), ControlLook::Held);
    Release();
    // Switched off, it is off, whatever the rule says.
    Get<Button>("Play")->SetInteractable(false);
    EXPECT_EQ(LookOf("Play"), ControlLook::Disabled);
}

TEST_F(ControlLookTest, WhatCameUnderATappingFingerLooksNotReadyExactlyWhileItRefusesTheEchoes) {
    const double closedAt = Time::UnscaledNow() + Frame;
    ASSERT_EQ(TapAt(closedAt, "Continue").Verdict, PressVerdict::Taken);
    Named("Continue")->SetActive(false);
    Named("Play")->SetActive(true);
    Tick(1, Frame);
    const double came = PressRule::StandSince(*Named("Play"));

    using enum ControlLook;
    using enum PressVerdict;
    // A finger every 0.2 s goes on until a second and a half after Play came; then, having aimed, it is taken.
    std::vector<Seen> seen;
    for (double press = closedAt + 0.2; press < came + 1.8; press += 0.2) seen.push_back(TapAt(press, "Play"));
    std::vector<Seen> expected(seen.size(), {NotReady, Refused});
    expected.back() = {Normal, Taken};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(LookOf("Play"), Normal) << "and it stays lit";

    // A single tap after a pause of half a second, once it had stood, is taken and was drawn so.
    RunUntilAt(Time::UnscaledNow() + 1);
    Named("Play")->SetActive(false);
    Named("Continue")->SetActive(true);
    RunUntilAt(Time::UnscaledNow() + 1);
    const double again = Time::UnscaledNow() + Frame;
    TapAt(again, "Continue");
    Named("Continue")->SetActive(false);
    Named("Play")->SetActive(true);
    Tick(1, Frame);
    const double playCame = PressRule::StandSince(*Named("Play"));
    EXPECT_EQ(TapAt(playCame + 0.55, "Play"), (Seen{Normal, Taken}));
}

TEST_F(ControlLookTest, ARowThatSlidesIntoTheTappedRowsPlaceTakesNoEchoAndLooksIt) {
    const Vec2 topPlace = CenterOf("Top");
    const double tappedAt = Time::UnscaledNow() + Frame;
    ASSERT_EQ(TapAt(tappedAt, topPlace, "Top").Verdict, PressVerdict::Taken);
    EXPECT_FALSE(Named("Top")->IsActive());
    ASSERT_TRUE(BoundsOf("Middle").Contains(topPlace)) << "the middle row has slid up under the finger";
    EXPECT_EQ(LookOf("Bottom"), ControlLook::NotReady) << "it has slid into the middle row's place";

    using enum ControlLook;
    using enum PressVerdict;
    EXPECT_EQ(TapAt(tappedAt + 0.15, topPlace, "Middle"), (Seen{NotReady, Refused}));
    EXPECT_EQ(TapAt(tappedAt + 0.3, topPlace, "Middle"), (Seen{NotReady, Refused}));
    EXPECT_EQ(_middleClicks, 0);
    // The bottom row, which slid too but under no finger, waits its quarter second and no longer.
    EXPECT_EQ(LookOf("Bottom"), Normal);
    EXPECT_EQ(LookOf("Middle"), NotReady);
    // After a pause of half a second the finger aims at what it sees.
    EXPECT_EQ(TapAt(tappedAt + 0.85, topPlace, "Middle"), (Seen{Normal, Taken}));
    EXPECT_EQ(_middleClicks, 1);

    // A nudge that leaves a row over its own place renews nothing.
    Get<UIRect>("Middle")->SetHeight(230);
    Tick(1, Frame);
    EXPECT_EQ(LookOf("Middle"), Normal);
    EXPECT_EQ(LookOf("Bottom"), Normal);
}

/// A list that the finger scrolls: its rows have stood all along, and a tap on one at once opens it.
class ScrolledListTest : public CanvasTest {
protected:
    ScrolledListTest() {
        Show(R"(
            <ScrollView name="List" size="1000">
              <Column name="Content" anchor="top" size="fill auto">
                <Button name="Row1" size="fill 500"/><Button name="Row2" size="fill 500"/>
                <Button name="Row3" size="fill 500"/><Button name="Row4" size="fill 500"/>
              </Column>
            </ScrollView>)");
        RunFor(1);
    }
};

TEST_F(ScrolledListTest, ARowThatTheFingerScrolledUnderItIsTappedAtOnce) {
    const EventCounter opened(Get<Button>("Row3")->OnClick);
    Drag(Middle, {0, 400}, 4);
    // Held still before it lifts, so that the list does not coast on.
    for (int frame = 0; frame < 10; ++frame) MoveTo(Middle + Vec2(0, 400));
    Release();
    const Vec2 point = Middle - Vec2(0, 300);
    ASSERT_TRUE(BoundsOf("Row3").Contains(point));
    EXPECT_EQ(Get<Selectable>("Row3")->Look(), ControlLook::Normal);
    PressNow(point);
    Release();
    EXPECT_EQ(opened.Count, 1);
}

TEST_F(ScrolledListTest, RowsThatTheGameScrollsUnderTheFingerStandAnew) {
    Get<ScrollView>("List")->SetVerticalNormalizedPosition(0);
    Tick();
    EXPECT_EQ(Get<Selectable>("Row4")->Look(), ControlLook::NotReady);
    EXPECT_FALSE(PressRule::WouldTakeAt(CenterOf("Row4")));
    RunFor(PressRule::StandSeconds);
    EXPECT_EQ(Get<Selectable>("Row4")->Look(), ControlLook::Normal);
}

}  // namespace
}  // namespace qm
