// A player who has no idea what they are doing.

#include "drive/Gestures.h"
#include "drive/ReadyWatch.h"
#include "drive/Script.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

// Plays a given number of random gestures, every choice drawn from the driver's random source.
// Monkey rolls for an entry of the weighted Whims table and calls its function, which logs what it
// is about to do before doing it, so the log names a gesture even if the game fails during it. A
// ReadyWatch stands over the whole run.
Vec2 Anywhere(Driver& driver) {
    // Braces evaluate left to right, so the first draw is x and the second y; parentheses would
    // leave the order open.
    return Vec2{driver.Chance().Value(), driver.Chance().Value()} * Vec2(Screen::Size());
}

void Tap(Driver& driver, std::string_view gesture, Vec2 point, Seconds hold = 0) {
    Gestures::LogChoice(gesture, point);
    Gestures::Tap(driver, point, hold);
}

void TapAnywhere(Driver& driver) {
    Tap(driver, "tap", Anywhere(driver));
}

void TapAButton(Driver& driver) {
    const auto targets = Gestures::TapTargets();
    // With no target there is nothing to pick from, so the turn goes to a random point instead.
    if (targets.empty()) return Tap(driver, "tap, with no button in reach,", Anywhere(driver));
    Tap(driver, "tap a button", driver.Chance().Pick(targets).Point);
}

void Hold(Driver& driver) {
    Tap(driver, "hold", Anywhere(driver), 700ms);
}

void Drag(Driver& driver) {
    const Vec2 from = Anywhere(driver), to = Anywhere(driver);
    const Seconds duration = driver.Chance().Range(0.05f, 0.4f);
    Gestures::LogChoice(
        fmt::format("drag for {:.2f} s to {}, {}, from", duration.Value, RoundHalfAway(to.x), RoundHalfAway(to.y)),
        from);
    Gestures::Drag(driver, from, to, duration);
}

void Pinch(Driver& driver) {
    // The two parts are the fingers' distances at the start and the end, not a point. They are
    // drawn apart, so the pinch may close or spread; the 20 px keeps the fingers from starting or
    // ending on one spot.
    const Vec2 spans = Anywhere(driver) * 0.4f + 20.f;
    const Vec2 center = Vec2(Screen::Size()) * 0.5f;
    Gestures::LogChoice(fmt::format("pinch from {:.0f} to {:.0f} px apart", spans.x, spans.y), center);
    Gestures::Pinch(driver, center, spans.x, spans.y, 150ms);
}

void Type(Driver& driver) {
    // The last is the coupon that the signed-in starts of tests/play/monkey/starts put in the cloud.
    static constexpr const char* Texts[] = {"Mochi",    "나비", "<size=900>", "{0}", " ", "a name that is far too long",
                                            "MOCHI2026"};
    const char* text = driver.Chance().Pick(Texts);
    Gestures::LogChoice(fmt::format("type \"{}\"", text));
    InputFeed::Type(text);
    driver.Tick();
}

void Back(Driver& driver) {
    Gestures::LogChoice("press back");
    Gestures::Back(driver);
}

void LookAway(Driver& driver) {
    const Seconds pause = driver.Chance().Range(0.1f, 1.5f);
    Gestures::LogChoice(fmt::format("look away for {:.2f} s", pause.Value));
    driver.Run(pause);
}

/// For anything from a second to a few days.
void SwitchApps(Driver& driver) {
    // The exponent is drawn evenly, not the time, so each tenfold span is as likely as the next: 0
    // gives 1 s, 3 gives 1000 s and 5.5 about 3.7 days.
    const auto absence = TimeSpan::FromSeconds(std::pow(10.f, driver.Chance().Range(0.f, 5.5f)));
    Gestures::LogChoice(fmt::format("leave the game for {:.0f} s", absence.TotalSeconds()));
    driver.Skip(absence);
}

struct Whim {
    int Percent;
    void (*Act)(Driver&);
};

// The shares must add up to 100, since the roll is below 100 and Monkey calls what it finds
// without checking for the table's end.
constexpr Whim Whims[] = {{36, TapAnywhere}, {28, TapAButton}, {2, Hold},      {12, Drag},     {3, Pinch},
                          {2, Type},         {6, Back},        {10, LookAway}, {1, SwitchApps}};

void Monkey(Driver& driver, const Arguments& arguments) {
    const ReadyWatch watch(driver);
    for (int left = arguments.Integer(0); left > 0; --left) {
        int roll = driver.Chance().Next(100);
        // Each entry takes its share off the roll, and the one that brings it below zero is
        // chosen. A roll of 70 goes to 34, 6, 4 and then -8, which is Drag.
        std::ranges::find_if(Whims, [&](const Whim& whim) { return (roll -= whim.Percent) < 0; })->Act(driver);
        // A gesture can make the game ask to quit; it is started again so that the remaining ones
        // have something to land on.
        if (Application::IsQuitRequested()) driver.Restart();
    }
}
QM_COMMAND(
    "monkey",
    "COUNT: that many random taps, drags, back presses and pauses, each logged at debug level (--verbose shows "
    "them) with its number in the run and what lay topmost where it landed; fails where a place drawn ready takes "
    "no press for more than 3 s, or one drawn not ready stays so as long with no window on its way",
    Monkey);

}  // namespace
}  // namespace qm
