/*
 * Sends simulated presses, drags and taps to buttons, switches and HUD elements and checks the
 * events, sizes and values that result. The hold-repeat tests share a fixture that records events
 * as a string of letters, so one comparison covers both their number and their order. The other
 * tests build their own markup and count events or read the widget's state between steps. Pointer
 * state carries over from call to call, so a press lasts until its release.
 */
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "support/CanvasTest.h"
#include "ui/widgets/input/CameraPanPassthrough.h"
#include "ui/widgets/input/HoldRepeatButton.h"
#include "ui/widgets/input/InstallCinematicSkip.h"
#include "ui/widgets/input/LongPressRepeater.h"
#include "ui/widgets/input/ToggleSwitch.h"

namespace qm {
namespace {

// Writes one letter to _heard per event: d for pointer down, p for the press, t for a tick, and
// brackets around the hold. "dp[tt]" is thus a press followed by a hold with two ticks.
class HoldRepeatButtonTest : public CanvasTest {
protected:
    HoldRepeatButtonTest() {
        Time::SetScale(0);
        Show(R"(<Button name="More" size="200 100"><ButtonPressEffect/><HoldRepeatButton/></Button>)");
        const auto button = Get<HoldRepeatButton>("More");
        const std::pair<Event<>*, char> events[] = {{&button->OnPointerDownEvent, 'd'},
                                                    {&button->OnPressed, 'p'},
                                                    {&button->OnHoldStarted, '['},
                                                    {&button->OnHoldTick, 't'},
                                                    {&button->OnHoldEnded, ']'}};
        for (const auto& [event, letter] : events) event->Subscribe(button.Get(), [this, letter] { _heard += letter; });
    }

    // Clears the log first, so the result covers this press alone. The second after the release
    // would reveal ticks that go on once the finger is up.
    std::string HeardWhenHeldFor(Seconds duration) {
        _heard.clear();
        Press(Middle);
        RunFor(duration);
        Release();
        RunFor(1);
        return _heard;
    }

    std::string _heard;
};

TEST_F(HoldRepeatButtonTest, ActsOnThePressAndThenEveryHalfSecond) {
    EXPECT_EQ(HeardWhenHeldFor(0.3f), "dp");
    // Ticks come at 0.5 s and 1.0 s; the next would be due at 1.5 s, after the release.
    EXPECT_EQ(HeardWhenHeldFor(1.2f), "dp[tt]");
    Get<Button>("More")->SetInteractable(false);
    // A button that is not interactable still reports the touch and the hold's start and end, but
    // neither the press nor the ticks that would act on it.
    EXPECT_EQ(HeardWhenHeldFor(1.2f), "d[]");
}

TEST_F(HoldRepeatButtonTest, StaysPressedWhenTheFingerSlidesOffAndIgnoresASecondOne) {
    Press(Middle);
    Press(Middle, 1);
    MoveTo({0, 0});
    // The point {0, 0} lies outside the button, yet the height stays at the pressed 85, which is
    // 100 less 15. The second finger has added no further "dp" to the log.
    EXPECT_EQ(Get<UIRect>("More")->Height(), 85);
    EXPECT_EQ(_heard, "dp");
    Release();
    EXPECT_EQ(Get<UIRect>("More")->Height(), 100);
}

TEST_F(HoldRepeatButtonTest, HiddenInTheMiddleOfAHoldItEndsTheHoldAndWorksAgain) {
    Press(Middle);
    RunFor(0.6f);
    // Deactivation itself must close the hold, since the release arrives when the button is
    // already hidden. The single tick is the one at 0.5 s.
    Named("More")->SetActive(false);
    Release();
    EXPECT_EQ(_heard, "dp[t]");
    Named("More")->SetActive(true);
    EXPECT_EQ(HeardWhenHeldFor(0.1f), "dp");
}

using InputWidgetsTest = CanvasTest;

TEST_F(InputWidgetsTest, ALongPressRepeatsAndATapDoesNot) {
    Show(R"(<Button name="Plus" size="200"><LongPressRepeater repeatIntervalSeconds="0.19"/></Button>)");
    const auto repeater = Get<LongPressRepeater>("Plus");
    EventCounter ticks(repeater->OnRepeatTick);
    Press(Middle);
    RunFor(1);
    Release();
    RunFor(1);
    // Repeating from the start would give five ticks in one second (5 * 0.19 = 0.95). Three show
    // that an initial wait comes first, which is also why a tap gives none.
    EXPECT_EQ(ticks.Count, 3);
    // The flag outlives the release, so code running afterwards can tell a long press from a tap.
    // The next press resets it.
    EXPECT_TRUE(repeater->DidRepeat());
    Tap(Middle);
    EXPECT_EQ(ticks.Count, 3);
    EXPECT_FALSE(repeater->DidRepeat());
}

TEST_F(InputWidgetsTest, ThePressedLookSwapsTheSpriteAndNeverGoesBelowNothing) {
    Show(R"(<Image name="Thin" sprite="Particles/Star" size="200 10">
              <ButtonPressEffect pressedSprite="Particles/Heart"/>
            </Image>)");
    Press(Middle);
    // The pressed effect takes 15 off the height, and 10 - 15 would be negative, so the height
    // stops at 0. The width is untouched.
    EXPECT_EQ(Get<UIRect>("Thin")->Size(), Vec2(200, 0));
    EXPECT_EQ(Get<Image>("Thin")->Sprite()->Name, "Particles/Heart");
    // Without a HoldRepeatButton, sliding off is enough to restore the size and sprite while the
    // finger is still down.
    MoveTo({0, 0});
    EXPECT_EQ(Get<UIRect>("Thin")->Size(), Vec2(200, 10));
    EXPECT_EQ(Get<Image>("Thin")->Sprite()->Name, "Particles/Star");
}

TEST_F(InputWidgetsTest, APunchShrinksBouncesAndSettlesWhileTheGameIsPaused) {
    Time::SetScale(0);
    Show(R"(<Button name="Go" size="200"><UIButtonPunch/></Button>)");
    const auto scale = [] { return Named("Go")->LocalScale().x; };
    Press(Middle);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(scale(), 0.9f);
    Release();
    // The release overshoots the resting scale before settling, so the test waits for the peak
    // instead of sampling at a fixed moment.
    EXPECT_TRUE(RunUntil([&] { return scale() > 1.1f; }, 0.25f));
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(scale(), 1);

    Get<Button>("Go")->SetInteractable(false);
    Press(Middle);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(InputWidgetsTest, ASwitchSlidesAndNotifiesOnlyWhenAskedOrTapped) {
    Show(R"(<Image name="Sound" size="200 100">
              <Slider/><ToggleSwitch backgroundImage="." onBackgroundColor="mint"/><Image name="Knob" size="80"/>
            </Image>)");
    const auto toggle = Get<ToggleSwitch>("Sound");
    const auto slider = Get<Slider>("Sound");
    EventCounter changes(toggle->OnValueChanged);
    toggle->SetIsOn(true, false);
    Tick(3);
    EXPECT_GT(slider->Value(), 0);
    EXPECT_LT(slider->Value(), 1);
    RunFor(0.3f);
    EXPECT_EQ(Get<Image>("Sound")->Color(), Colors::Mint);
    // Notification is requested here, but the switch is already on and an unchanged value raises
    // no event.
    toggle->SetIsOn(true, true);
    EXPECT_EQ(changes.Count, 0);

    Press(Middle);
    // The press must not drag the slider towards the finger at its middle; the switch changes on
    // release.
    EXPECT_EQ(slider->Value(), 1);
    Release();
    EXPECT_EQ(changes.Count, 1);
    // Hiding the switch just after the tap interrupts its slide. It must come back at the end
    // position for off, not somewhere between.
    Named("Sound")->SetActive(false);
    Named("Sound")->SetActive(true);
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(InputWidgetsTest, AHudLetsDragsThroughAndKeepsItsTaps) {
    const auto hud = Show(R"(<Image name="Banner" anchor="top" size="400"/>
                             <Image name="Later" anchor="bottom" size="400"><Button name="Hidden" active="false"/></Image>
                             <Button name="Shop" size="400"/>)");
    CameraPanPassthroughSetup::SweepDisplayOnlyBranches(hud);
    EXPECT_FALSE(UIRaycast::IsOverUI(CenterOf("Banner")));
    // The inactive button still counts as a control, so this branch keeps blocking touches and
    // will work once the button appears.
    EXPECT_TRUE(UIRaycast::IsOverUI(CenterOf("Later")));

    CameraPanPassthroughSetup::AttachPanPassthrough(Named("Shop"));
    // Attaching twice must leave a single component.
    CameraPanPassthroughSetup::AttachPanPassthrough(Named("Shop"));
    EXPECT_EQ(Named("Shop")->GetComponents<ICameraPanPassthrough>().size(), 1u);
    EventCounter clicks(Get<Button>("Shop")->OnClick);
    Drag(Middle, {100, 0});
    // The drag takes the press away from the button, so the release that follows is not a click.
    EXPECT_FALSE(Get<Button>("Shop")->IsHeld());
    Release();
    EXPECT_EQ(clicks.Count, 0);
    Tap(Middle);
    EXPECT_EQ(clicks.Count, 1);
}

TEST_F(InputWidgetsTest, OnlyANewPressSkipsACinematic) {
    // This finger is down before the watch starts, so neither it nor its release may skip.
    Press(Middle);
    Tick();
    const CancellationSource skip;
    const Task<> watch = InstallCinematicSkip::WatchTapAsync(skip, nullptr);
    Release();
    EXPECT_FALSE(skip.IsCancelled());
    Press(Middle);
    EXPECT_TRUE(skip.IsCancelled());
    EXPECT_TRUE(watch.IsDone());
    // A source that is already cancelled completes the watch at once, without waiting for a press.
    EXPECT_TRUE(InstallCinematicSkip::WatchTapAsync(skip, nullptr).IsDone());
}

}  // namespace
}  // namespace qm
