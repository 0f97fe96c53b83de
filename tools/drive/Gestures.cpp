#include "drive/Gestures.h"

#include <algorithm>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindow.h"

namespace qm::Gestures {
namespace {

constexpr float TransitionPatience = 3;

template <class Step>
void Glide(Driver& driver, Seconds duration, Step step) {
    const int frames = std::max(CeilToInt(duration / Driver::FrameTime), 1);
    for (int frame = 1; frame <= frames; ++frame) {
        step(static_cast<float>(frame) / static_cast<float>(frames));
        driver.Tick();
    }
}

Rect ScreenRect() {
    return {{0, 0}, Screen::Size()};
}

bool IsFadedOut(const SceneObject& object) {
    return std::ranges::any_of(object.GetComponentsInParent<CanvasGroup>(),
                               [](const auto& group) { return group->IsEnabled() && group->Alpha() <= 0; });
}

/// A tap counts as on the object when it lands on the object, or on the button whose label or icon it is; but not on
/// another button inside it, unless it is only a holder of buttons.
bool Reaches(const SceneObject& object, Vec2 point) {
    const std::optional<UIHit> hit = UIRaycast::Topmost(point);
    if (!hit || !hit->AcceptsInput) return false;
    if (const auto wanted = object.GetComponentInParent<IClickHandler>()) {
        if (hit->Object->GetComponentInParent<IClickHandler>() == wanted) return true;
        if (object.GetComponent<IClickHandler>()) return false;
    }
    return hit->Object->IsWithin(object);
}

/// Whether a place counts as reached while a hold turns presses there away: a finger is wanted only once it has
/// ended, but a watch of the holds asks what a finger could reach but for them.
enum class Holds { Count, Pass };

/// The window that the object is part of, when that window does not take the finger now: a closing window still
/// catches taps and does nothing with them, and the one beneath takes them only once the stack has settled. What the
/// holds turn away, a window on its way among them, the press rule tells (`IsHeldAt`).
Handle<UIWindow> DeafWindowOf(const SceneObject& object, Holds holds = Holds::Count) {
    auto window = object.GetComponentInParent<UIWindow>();
    if (!window) return nullptr;
    if (holds == Holds::Pass) return window->IsVisible() && window->WindowGroup()->IsInteractable() ? nullptr : window;
    return window->IsVisible() && window->IsInteractable() ? nullptr : window;
}

std::optional<Vec2> PointOnCanvas(const UIRect& rect) {
    const Rect area = rect.ScreenBounds().Intersection(ScreenRect());
    if (area.IsEmpty() || IsFadedOut(rect.Object())) return std::nullopt;
    constexpr float Probes[] = {0.5f, 0.25f, 0.75f, 0.04f, 0.96f};
    for (const float x : Probes) {
        for (const float y : Probes) {
            const Vec2 point = area.Min + area.Size() * Vec2(x, y);
            if (Reaches(rect.Object(), point)) return point;
        }
    }
    return std::nullopt;
}

/// Whether a press there now would be turned away, asked of the rule that judges every press: what is there has only
/// just come, or a window is on its way, and a finger is wanted only once it would be taken.
bool IsHeldAt(Vec2 point) {
    return !PressRule::WouldTakeAt(point);
}

/// Whether the town or the board beneath the windows turns away a press now.
bool IsInputHeld() {
    const SceneObject* view = UIManager::HasInstance() ? UIManager::Instance()->WorldView() : nullptr;
    return !view || Time::UnscaledNow() - PressRule::StandSince(*view) < PressRule::StandSeconds;
}

std::optional<Vec2> PointInWorld(const SceneObject& object, Holds holds) {
    const Handle<Camera> camera = Camera::Main();
    if (!camera || !camera->Sees(object.Layer())) return std::nullopt;
    const Vec2 point = camera->WorldToScreenPoint(object.Position());
    const bool isFree =
        ScreenRect().Contains(point) && !UIRaycast::IsOverUI(point) && (holds == Holds::Pass || !IsHeldAt(point));
    return isFree ? std::optional(point) : std::nullopt;
}

void CollectActive(const Handle<SceneObject>& object, std::vector<Handle<SceneObject>>& found) {
    if (!object->IsActive()) return;
    found.push_back(object);
    for (const auto& child : object->Children()) CollectActive(child, found);
}

std::vector<Handle<SceneObject>> ActiveObjects() {
    std::vector<Handle<Scene>> scenes = Scenes::All();
    scenes.push_back(Scenes::Persistent());
    std::vector<Handle<SceneObject>> found;
    for (const auto& scene : scenes) {
        for (const auto& root : scene->Roots()) CollectActive(root, found);
    }
    return found;
}

/// The last name is the object's own; the others are those of ancestors, near or far.
bool IsNamed(const SceneObject& object, std::vector<std::string> names) {
    if (object.Name() != names.back()) return false;
    for (const SceneObject* step = &object; step && !names.empty(); step = step->ParentPointer()) {
        if (step->Name() == names.back()) names.pop_back();
    }
    return names.empty();
}

std::vector<Handle<SceneObject>> ActiveObjectsNamed(std::string_view path) {
    const std::vector<std::string> names = Split(path, '/');
    std::vector<Handle<SceneObject>> objects = ActiveObjects();
    std::erase_if(objects, [&names](const auto& object) { return !IsNamed(*object, names); });
    return objects;
}

std::optional<Vec2> PointOn(const SceneObject& object, Holds holds) {
    if (!object.IsActive()) return std::nullopt;
    const UIRect* rect = UIRect::Of(object);
    if (!rect) return PointInWorld(object, holds);
    if (DeafWindowOf(object, holds)) return std::nullopt;
    const auto point = PointOnCanvas(*rect);
    return point && (holds == Holds::Pass || !IsHeldAt(*point)) ? point : std::nullopt;
}

template <class Keep>
std::vector<TapTarget> TargetsWhere(Holds holds, Keep keep) {
    std::vector<TapTarget> targets;
    for (const auto& object : ActiveObjects()) {
        const auto point = object->GetComponent<IClickHandler>() ? PointOn(*object, holds) : std::nullopt;
        if (!point || !keep(*point)) continue;
        const auto control = object->GetComponent<Selectable>();
        targets.push_back({object, *point, !control || control->CanInteract()});
    }
    return targets;
}

/// The window of the topmost object of a canvas at the point, when that window does not take the finger now.
Handle<UIWindow> DeafWindowAt(Vec2 point) {
    const std::optional<UIHit> hit = UIRaycast::Topmost(point);
    return hit ? DeafWindowOf(*hit->Object) : nullptr;
}

std::string WhyDeaf(const UIWindow& window) {
    return fmt::format("its window {} takes no input", window.WindowId());
}

ScriptError Unreachable(std::string_view place, std::string_view why) {
    return ScriptError(fmt::format("cannot reach '{}': {}", place, why));
}

std::string WhyUnreachable(std::string_view name) {
    const auto objects = ActiveObjectsNamed(name);
    if (objects.empty()) return "there is no such active object";
    if (const auto window = DeafWindowOf(*objects.front())) return WhyDeaf(*window);
    const UIRect* rect = UIRect::Of(*objects.front());
    if (!rect && IsInputHeld()) return "the town takes no input";
    const auto hit = rect ? UIRaycast::Topmost(rect->ScreenBounds().Center()) : std::nullopt;
    if (!hit) return "it is out of sight, or takes no touches";
    return hit->AcceptsInput ? "it is hidden, or covered by " + hit->Object->Path() : "input is blocked";
}

}  // namespace

void AwaitTakenAt(Driver& driver, Vec2 point) {
    driver.RunUntil([point] { return !IsHeldAt(point); }, PressRule::AimSeconds + PressRule::StandSeconds);
}

void Tap(Driver& driver, Vec2 point, Seconds hold) {
    AwaitTakenAt(driver, point);
    TapNow(driver, point, hold);
}

void TapNow(Driver& driver, Vec2 point, Seconds hold) {
    InputFeed::Press(point);
    Glide(driver, hold, [](float) {});
    InputFeed::Release();
    driver.Tick();
}

void Tap(Driver& driver, const std::function<Vec2()>& aim, Seconds hold) {
    AwaitTakenAt(driver, aim());
    Tap(driver, aim(), hold);
}

void Drag(Driver& driver, Vec2 from, Vec2 to, Seconds duration) {
    AwaitTakenAt(driver, from);
    InputFeed::Press(from);
    driver.Tick();
    Glide(driver, duration, [&](float t) { InputFeed::Move(Lerp(from, to, t)); });
    InputFeed::Release();
    driver.Tick();
}

void Pinch(Driver& driver, Vec2 center, float fromSpan, float toSpan, Seconds duration) {
    const auto place = [center](int finger, float span) { return center + Vec2(finger == 0 ? -span : span, 0) / 2.f; };
    for (const int finger : {0, 1}) InputFeed::Press(place(finger, fromSpan), finger);
    driver.Tick();
    Glide(driver, duration, [&](float t) {
        for (const int finger : {0, 1}) InputFeed::Move(place(finger, Lerp(fromSpan, toSpan, t)), finger);
    });
    for (const int finger : {0, 1}) InputFeed::Release(finger);
    driver.Tick();
}

void Back(Driver& driver) {
    InputFeed::Back();
    driver.Tick();
}

std::optional<Vec2> PointOn(const SceneObject& object) {
    return PointOn(object, Holds::Count);
}

std::optional<Vec2> PointOn(std::string_view name) {
    for (const auto& object : ActiveObjectsNamed(name)) {
        if (const auto point = PointOn(*object)) return point;
    }
    return std::nullopt;
}

Vec2 AwaitPointOn(Driver& driver, std::string_view name) {
    std::optional<Vec2> point;
    if (!driver.RunUntil([&] { return (point = PointOn(name)).has_value(); }, TransitionPatience)) {
        throw Unreachable(name, WhyUnreachable(name));
    }
    return *point;
}

void ExpectInputAt(Driver& driver, Vec2 point) {
    // A window that takes no input there, as one that is closing, is no wait's end.
    driver.RunUntil([point] { return !IsHeldAt(point) || DeafWindowAt(point); }, TransitionPatience);
    if (const auto window = DeafWindowAt(point))
        throw Unreachable(fmt::format("{} {}", point.x, point.y), WhyDeaf(*window));
}

std::optional<Vec2> WhereDrawn(std::string_view name) {
    for (const auto& object : ActiveObjectsNamed(name)) {
        if (const UIRect* rect = UIRect::Of(*object)) return rect->ScreenBounds().Center();
    }
    return std::nullopt;
}

std::vector<TapTarget> TapTargets() {
    return TargetsWhere(Holds::Count, [](Vec2) { return true; });
}

void LogChoice(std::string_view gesture, std::optional<Vec2> point) {
    // Counted through the whole run, across restarts of the game.
    static int choices = 0;
    ++choices;
    if (!point) return Log::Debug("[Drive] Input {}: {}", choices, gesture);
    const std::optional<UIHit> hit = UIRaycast::Topmost(*point);
    Log::Debug("[Drive] Input {}: {} at {}, {} on {}", choices, gesture, RoundHalfAway(point->x),
               RoundHalfAway(point->y), hit ? hit->Object->Path() : "no canvas");
}

}  // namespace qm::Gestures
