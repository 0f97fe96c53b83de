#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"
#include "support/EngineTest.h"

namespace qm {

/// An engine with a screen of the canvas's own size, so that a pixel is a unit, and a finger to touch it with.
class CanvasTest : public EngineTest {
protected:
    static constexpr Vec2 Middle = Canvas::ReferenceSize * 0.5f;

    CanvasTest() { Screen::SetSize(Vec2Int(Canvas::ReferenceSize)); }

    /// Makes an overlay canvas that holds the objects, and runs a frame.
    Handle<SceneObject> Show(std::string_view objects) {
        const auto root = Make("<Object><Canvas/>" + std::string(objects) + "</Object>");
        Tick();
        return root;
    }

    static Handle<SceneObject> Named(std::string_view path) { return Scenes::FindObject(path); }
    template <class T>
    static Handle<T> Get(std::string_view path) {
        return Named(path)->GetComponent<T>();
    }
    static Rect BoundsOf(std::string_view path) { return Get<UIRect>(path)->ScreenBounds(); }
    static Vec2 CenterOf(std::string_view path) { return BoundsOf(path).Center(); }

    /// Whether the object covers that many pixels from that bottom left corner.
    static testing::AssertionResult IsAt(std::string_view path, Vec2 corner, Vec2 size) {
        const Rect bounds = BoundsOf(path);
        if (glm::distance(bounds.Min, corner) < 0.01f && glm::distance(bounds.Size(), size) < 0.01f) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << fmt::format("{} is at {}, size {}", path, bounds.Min, bounds.Size());
    }

    /// As a player does, waits first until the press rule would take a press there, for a while at most.
    void Press(Vec2 point, int finger = 0) {
        WaitUntilTakenAt(point);
        InputFeed::Press(point, finger);
        Tick();
    }
    /// Presses with no wait, as a player in a hurry.
    void PressNow(Vec2 point, int finger = 0) {
        InputFeed::Press(point, finger);
        Tick();
    }
    void WaitUntilTakenAt(Vec2 point) {
        const int longest = CeilToInt((PressRule::AimSeconds + PressRule::StandSeconds) / FrameTime);
        for (int frame = 0; frame < longest && !PressRule::WouldTakeAt(point); ++frame) Tick();
    }
    void MoveTo(Vec2 point, int finger = 0) {
        InputFeed::Move(point, finger);
        Tick();
    }
    void Release(int finger = 0) {
        InputFeed::Release(finger);
        Tick();
    }
    void Tap(Vec2 point) {
        Press(point);
        Release();
    }
    /// Aimed at again once the wait is over, for what moves meanwhile.
    void Tap(std::string_view path) {
        WaitUntilTakenAt(CenterOf(path));
        Tap(CenterOf(path));
    }
    /// Taps with no wait, as a player in a hurry, at that moment on the unscaled clock if one is given.
    void TapNow(Vec2 point, std::optional<double> moment = std::nullopt) {
        InputFeed::Press(point, 0, moment);
        Tick();
        Release();
    }
    /// Presses and moves, leaving the finger down.
    void Drag(Vec2 from, Vec2 by, int frames = 5) {
        Press(from);
        for (int frame = 1; frame <= frames; ++frame) MoveTo(from + by * (float(frame) / float(frames)));
    }
};

/// Counts how often an event is raised.
class EventCounter : public Tracked {
public:
    template <class AnyEvent>
    explicit EventCounter(AnyEvent& event) {
        event.Subscribe(this, [this] { ++Count; });
    }

    int Count = 0;
};

}  // namespace qm
