#include "drive/ReadyWatch.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasWalk.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

/// Fainter than this, a graphic is not seen.
constexpr float SeenAlpha = 0.05f;
constexpr float Probes[] = {0.5f, 0.25f, 0.75f, 0.04f, 0.96f};

Rect ScreenRect() {
    return {{0, 0}, Screen::Size()};
}

/// What the canvases draw of a control or the board, as a picture of the screen shows it.
struct DrawnPlace {
    SceneObject* Control = nullptr;
    /// Where its graphics are seen, cut to their masks and the screen.
    Rect Area{};
    /// Whether any of its seen graphics would stop a finger, and whether one that does passes the finger on to it.
    bool BlocksRaycasts = false;
    bool AcceptsInput = false;
    bool IsSeen = false;
};

/// One walk of every canvas, as it is drawn: the places seen, and every object with a graphic seen.
struct Picture {
    /// In painting order, so that a run fails the same way each time.
    std::vector<DrawnPlace> Places;
    std::unordered_map<const SceneObject*, size_t> PlaceIndex;
    std::unordered_set<const SceneObject*> Seen;
};

bool IsOnScreen(const Canvas& canvas) {
    const Handle<Camera> camera = canvas.EventCamera();
    return canvas.IsSeenBy(camera.Get()) && (!camera || (camera->IsActiveAndEnabled() && !camera->TargetTexture()));
}

/// The view in which a level's board is drawn, a world view on a canvas: it reads its fingers itself.
constexpr std::string_view BoardViewName = "GameView";

/// What a press on the object reaches, as a player sees it: the control that it is part of, or the board's view;
/// none for what only lies there.
SceneObject* PlaceOf(SceneObject& object) {
    for (SceneObject* up = &object; up; up = up->ParentPointer()) {
        if (up->GetComponent<IClickHandler>()) return up;
    }
    return object.Name() == BoardViewName ? &object : nullptr;
}

Picture TakePicture() {
    Picture picture;
    for (const Canvas* canvas : Canvas::All()) {
        if (!IsOnScreen(*canvas)) continue;
        WalkCanvas(*canvas, [&](const Graphic& graphic, const CanvasState& state) {
            Rect area = graphic.Rect().ScreenBounds().Intersection(ScreenRect());
            if (state.Clip) {
                area =
                    area.Intersection({canvas->WorldToScreen(state.Clip->Min), canvas->WorldToScreen(state.Clip->Max)});
            }
            if (area.IsEmpty()) return;
            const bool isSeen = graphic.Alpha() * state.Tint.A >= SeenAlpha;
            if (isSeen) picture.Seen.insert(&graphic.Object());
            SceneObject* control = PlaceOf(graphic.Object());
            if (!control) return;
            // What a finger hits of it may be drawn clear, as a hit area is.
            const auto [index, isNew] = picture.PlaceIndex.try_emplace(control, picture.Places.size());
            if (isNew) picture.Places.push_back({.Control = control});
            DrawnPlace& drawn = picture.Places[index->second];
            if (isSeen) drawn.Area = drawn.IsSeen ? drawn.Area.Union(area) : area;
            drawn.IsSeen |= isSeen;
            const bool blocks = graphic.IsRaycastTarget() && state.BlocksRaycasts;
            drawn.BlocksRaycasts |= blocks;
            drawn.AcceptsInput |= blocks && state.AcceptsInput;
        });
    }
    return picture;
}

/// Whether a control is switched on and drawn so: a control switched off is greyed and says "no" by itself.
bool IsSwitchedOn(const SceneObject& control) {
    const auto selectable = control.GetComponent<Selectable>();
    return !selectable || (selectable->IsEnabled() && selectable->IsInteractable());
}

/// The windows whose controls a player faces: the top of the stack, and what is shown over every window of it.
bool IsFaced(const UIWindow* window, const UIWindow* top) {
    if (!window || !window->IsVisible()) return false;
    return window == top || !UIManager::Instance()->IsWindowInStack(window->WindowId());
}

/// The first group above the control that is switched so, as a name for messages.
std::optional<std::string> GroupAbove(const SceneObject& control, bool (*isOff)(const CanvasGroup&)) {
    for (const auto& group : control.GetComponentsInParent<CanvasGroup>()) {
        if (group->IsEnabled() && isOff(*group)) return "the group of '" + group->Object().Path() + "'";
    }
    return std::nullopt;
}

/// Whether the finger at that point reaches the control: the topmost graphic there is part of it and of no other
/// control inside it.
bool Reaches(const UIHit& hit, const SceneObject& control) {
    return hit.Object && PlaceOf(*hit.Object) == &control;
}

/// Why no finger reaches a control, whatever its look, for its groups or its canvas alone.
std::optional<std::string> WhyCutOff(const DrawnPlace& drawn) {
    const SceneObject& control = *drawn.Control;
    if (!drawn.BlocksRaycasts) {
        const auto group = GroupAbove(control, [](const CanvasGroup& group) { return !group.BlocksRaycasts(); });
        return group ? "fingers pass through it: " + *group + " blocks no raycasts"
                     : "no part of it that is seen or clear stops a finger";
    }
    // A group switched off leaves the controls beneath in their look, doing nothing.
    const auto deaf = GroupAbove(control, [](const CanvasGroup& group) { return !group.IsInteractable(); });
    if (deaf || !drawn.AcceptsInput) return deaf.value_or("its canvas") + " takes no input";
    return std::nullopt;
}

/// Why a control drawn ready takes no press now; none when it takes one, or when what is drawn over it hides it.
std::optional<std::string> WhyDead(const DrawnPlace& drawn, const Picture& picture, Vec2& point) {
    const SceneObject& control = *drawn.Control;
    point = drawn.Area.Center();
    if (auto why = WhyCutOff(drawn)) return why;
    std::optional<std::string> catcher;
    for (const float x : Probes) {
        for (const float y : Probes) {
            const Vec2 probe = drawn.Area.Min + drawn.Area.Size() * Vec2(x, y);
            const std::optional<UIHit> hit = UIRaycast::Topmost(probe);
            if (hit && Reaches(*hit, control) && hit->AcceptsInput) {
                point = probe;
                const std::string why = PressRule::WhyRefusedAt(probe);
                if (why.empty()) return std::nullopt;
                return "the press rule refuses it, as " + why;
            }
            if (catcher || (hit && picture.Seen.contains(hit->Object.Get()))) continue;
            point = probe;
            if (!hit) {
                catcher = "no canvas takes a finger there";
                continue;
            }
            const auto window = hit->Object->GetComponentInParent<UIWindow>();
            catcher = fmt::format("'{}', drawn nowhere, {}catches the finger there", hit->Object->Path(),
                                  window ? "of " + window->WindowId() + " " : "");
        }
    }
    // Seen over every part of it, what covers it hides it.
    return catcher;
}

/// The world view off every canvas under the top window; none where every point is on a canvas.
std::optional<Vec2> PointOffCanvas() {
    for (const float x : Probes) {
        for (const float y : Probes) {
            const Vec2 point = Vec2(Screen::Size()) * Vec2(x, y);
            if (!UIRaycast::IsOverUI(point)) return point;
        }
    }
    return std::nullopt;
}

std::string Where(const ReadyWatch::Dead& dead) {
    const UIManager& ui = *UIManager::Instance();
    const auto top = ui.GetTopVisibleStackWindow();
    if (dead.IsWorld) {
        const bool isBoard = top && top->WindowId() == WindowIds::PlayArrowCore;
        return fmt::format("{} under {}", isBoard ? "the board" : "the town", top ? top->WindowId() : "no window");
    }
    const auto window = dead.Place->GetComponentInParent<UIWindow>();
    return fmt::format("'{}' in {}", dead.Place->Path(), window ? window->WindowId() : "no window");
}

}  // namespace

ReadyWatch::ReadyWatch(Driver& driver) : _watching(driver.AfterEveryFrame([this] { AfterFrame(); })) {}

void ReadyWatch::AfterFrame() {
    if ((_sinceLook += Driver::FrameTime) < LookEverySeconds) return;
    Look();
    _sinceLook = 0;

    const auto longest = std::ranges::max_element(_dead, {}, &Dead::Seconds);
    if (longest == _dead.end() || longest->Seconds <= LongestSeconds) return;
    throw ScriptError(fmt::format("{} at {}, {} {} for {:.1f} s: {}", Where(*longest), RoundHalfAway(longest->Point.x),
                                  RoundHalfAway(longest->Point.y),
                                  longest->IsReady ? "took no press" : "was drawn not ready, with nothing on its way,",
                                  longest->Seconds, longest->Cause));
}

void ReadyWatch::Look() {
    std::vector<Dead> dead;
    if (UIManager::HasInstance()) {
        const UIManager& ui = *UIManager::Instance();
        const auto top = ui.GetTopVisibleStackWindow();
        const Picture picture = TakePicture();
        for (const DrawnPlace& drawn : picture.Places) {
            SceneObject* control = drawn.Control;
            const auto window = control->GetComponentInParent<UIWindow>();
            if (!drawn.IsSeen || !IsFaced(window.Get(), top.Get()) || !IsSwitchedOn(*control)) continue;
            Dead place{.Place = drawn.Control};
            if (PressRule::IsReady(*control)) {
                std::optional<std::string> why = WhyDead(drawn, picture, place.Point);
                if (!why) continue;
                place.Cause = std::move(*why);
            } else {
                // What a window on its way shows is not yet for the finger, as its look says.
                if (ui.IsNavigating() || window->IsInTransition()) continue;
                place.IsReady = false;
                place.Point = drawn.Area.Center();
                place.Cause = WhyCutOff(drawn).value_or(PressRule::WhyRefusedAt(place.Point));
                if (place.Cause.empty()) place.Cause = "its look says not yet, though a press there would be taken";
            }
            dead.push_back(std::move(place));
        }
        if (const auto point = top ? PointOffCanvas() : std::nullopt) {
            // While the screen stands aside for the camera's show, a press off the canvases skips the show, judged as
            // on that screen.
            const bool skipsShow = top->IsSteppedAside() && PressRule::IsReady(top->Object());
            if (std::string why = PressRule::WhyRefusedAt(*point); !why.empty() && !skipsShow) {
                dead.push_back({.IsWorld = true, .Point = *point, .Cause = "the press rule refuses it, as " + why});
            }
        }
    }
    // A place dead at the last look too has been dead since.
    for (Dead& place : dead) {
        const auto before = std::ranges::find_if(_dead, [&place](const Dead& earlier) {
            return earlier.IsWorld == place.IsWorld && earlier.IsReady == place.IsReady &&
                   earlier.Place.Get() == place.Place.Get();
        });
        if (before != _dead.end()) place.Seconds = before->Seconds + _sinceLook;
    }
    _dead = std::move(dead);
}

}  // namespace qm
