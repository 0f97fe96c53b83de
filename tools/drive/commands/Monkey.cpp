// A player who has no idea what they are doing.

#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/Application.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

Vec2 Anywhere(Driver& driver) {
    return Vec2{driver.Chance().Value(), driver.Chance().Value()} * Vec2(Screen::Size());
}

void TapAnywhere(Driver& driver) {
    Gestures::Tap(driver, Anywhere(driver));
}

void TapAButton(Driver& driver) {
    const auto targets = Gestures::TapTargets();
    Gestures::Tap(driver, targets.empty() ? Anywhere(driver) : driver.Chance().Pick(targets).Point);
}

void Hold(Driver& driver) {
    Gestures::Tap(driver, Anywhere(driver), 700ms);
}

void Drag(Driver& driver) {
    const Vec2 from = Anywhere(driver), to = Anywhere(driver);
    Gestures::Drag(driver, from, to, driver.Chance().Range(0.05f, 0.4f));
}

void Pinch(Driver& driver) {
    const Vec2 spans = Anywhere(driver) * 0.4f + 20.f;
    Gestures::Pinch(driver, Vec2(Screen::Size()) * 0.5f, spans.x, spans.y, 150ms);
}

void Type(Driver& driver) {
    // The last is the coupon that the signed-in starts of tests/play/monkey/starts put in the cloud.
    static constexpr const char* Texts[] = {"Mochi",    "나비", "<size=900>", "{0}", " ", "a name that is far too long",
                                            "MOCHI2026"};
    InputFeed::Type(driver.Chance().Pick(Texts));
    driver.Tick();
}

void LookAway(Driver& driver) {
    driver.Run(driver.Chance().Range(0.1f, 1.5f));
}

/// For anything from a second to a few days.
void SwitchApps(Driver& driver) {
    driver.Skip(TimeSpan::FromSeconds(std::pow(10.f, driver.Chance().Range(0.f, 5.5f))));
}

struct Whim {
    int Percent;
    void (*Act)(Driver&);
};

constexpr Whim Whims[] = {{36, TapAnywhere}, {28, TapAButton},    {2, Hold},      {12, Drag},     {3, Pinch},
                          {2, Type},         {6, Gestures::Back}, {10, LookAway}, {1, SwitchApps}};

void Monkey(Driver& driver, const Arguments& arguments) {
    for (int left = arguments.Integer(0); left > 0; --left) {
        int roll = driver.Chance().Next(100);
        std::ranges::find_if(Whims, [&](const Whim& whim) { return (roll -= whim.Percent) < 0; })->Act(driver);
        if (Application::IsQuitRequested()) driver.Restart();
    }
}
QM_COMMAND("monkey", "COUNT: that many random taps, drags, back presses and pauses", Monkey);

}  // namespace
}  // namespace qm
