/*
 * Once registered with the driver, this runs after every frame. It first asks again about each
 * place on the list, which gains a frame's time or is dropped. Every quarter second of game time
 * it then adds places newly held, and last it throws a ScriptError for the longest refusal if that
 * is past the limit. As a new entry starts at zero, a hold may last about 3.25 s before it fails
 * the run.
 */
#include "drive/HoldWatch.h"

#include <algorithm>

#include "drive/Gestures.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/SceneObject.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

/// Why the press rule turns a press there away.
std::string WhyHeld(Vec2 point) {
    const std::string why = PressRule::WhyRefusedAt(point);
    return why.empty() ? "it takes presses again" : why;
}

}  // namespace

HoldWatch::HoldWatch(Driver& driver) : _watching(driver.AfterEveryFrame([this] { AfterFrame(); })) {}

void HoldWatch::AfterFrame() {
    // The out-of-hearts card's buttons keep their own wait while a finger keeps tapping, with no longest: greyed, they
    // are offered and not turned away by a hold, so they are no concern of this watch.
    std::erase_if(_refusals, [](Refusal& refusal) {
        const auto point = refusal.IsOffCanvas ? Gestures::HeldPointOffCanvas()
                           : refusal.Object    ? Gestures::HeldPointOn(*refusal.Object)
                                               : std::nullopt;
        // A place let go for a single frame loses its time, and a later hold on it counts from
        // zero. An empty handle gives no point either, so an entry kept without the off-canvas
        // mark has an object to name below.
        if (!point) return true;
        refusal.Point = *point;
        refusal.Seconds += Driver::FrameTime;
        return false;
    });
    if ((_sinceLook += Driver::FrameTime) >= LookEverySeconds) {
        _sinceLook = 0;
        LookForNewRefusals();
    }
    // An empty list gives its end here, and a refusal of exactly the limit still passes.
    const auto longest = std::ranges::max_element(_refusals, {}, &Refusal::Seconds);
    if (longest == _refusals.end() || longest->Seconds <= LongestRefusalSeconds) return;

    const UIWindow* window = longest->Object ? longest->Object->GetComponentInParent<UIWindow>().Get() : nullptr;
    const auto top = UIManager::Instance()->GetTopVisibleStackWindow();
    const std::string place = longest->IsOffCanvas
                                  ? (top && top->WindowId() == WindowIds::PlayArrowCore ? "the board" : "the town")
                                  : "'" + longest->Object->Path() + "'";
    const std::string where = window ? "in " + window->WindowId()
                              : top  ? "under " + top->WindowId()
                                     : "under no window";
    throw ScriptError(fmt::format("{} at {}, {} {} took no press for {:.1f} s: {}", place,
                                  RoundHalfAway(longest->Point.x), RoundHalfAway(longest->Point.y), where,
                                  longest->Seconds, WhyHeld(longest->Point)));
}

void HoldWatch::LookForNewRefusals() {
    if (!UIManager::HasInstance()) return;
    const auto isWatched = [this](const Handle<SceneObject>& object) {
        return std::ranges::any_of(_refusals, [&](const Refusal& refusal) {
            return !refusal.IsOffCanvas && refusal.Object.Get() == object.Get();
        });
    };
    for (const auto& target : Gestures::HeldTargets()) {
        if (!isWatched(target.Object)) _refusals.push_back({.Object = target.Object, .Point = target.Point});
    }
    // The world off the canvases has no object to compare, so its flag alone keeps it to one
    // entry.
    if (std::ranges::any_of(_refusals, &Refusal::IsOffCanvas)) return;
    if (const auto point = Gestures::HeldPointOffCanvas()) _refusals.push_back({.IsOffCanvas = true, .Point = *point});
}

}  // namespace qm
