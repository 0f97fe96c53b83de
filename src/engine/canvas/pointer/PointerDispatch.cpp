/*
 * Turns the frame's touches and wheel into calls of pointer handlers. A touch that begins on an
 * object taking input, and that the press rule takes, gets a `Gesture`, which is found again by
 * finger id until the finger is gone. The gesture chooses its press and click targets when it
 * begins, and its drag target only once the finger has moved far enough. The public queries ask
 * the press rule alone and do not look at the gestures.
 */
#include "engine/canvas/pointer/PointerDispatch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"

namespace qm {
namespace {

/// How far a finger may wander and still be tapping.
constexpr float DragThresholdInches = 0.05f;

template <class Handler>
Handler* AsRunning(Component& component) {
    // The handler interfaces do not derive from `Component`, so whether a component implements one
    // is found out at run time.
    return component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
}

/// The nearest object, from `start` upwards, with a handler that `accepts` agrees to.
template <class Handler, class Predicate>
Handle<SceneObject> FindHandler(const Handle<SceneObject>& start, Predicate accepts) {
    for (SceneObject* object = start.Get(); object; object = object->ParentPointer()) {
        for (const auto& component : object->ComponentList()) {
            const Handler* handler = AsRunning<Handler>(*component);
            if (handler && accepts(*handler)) return object;
        }
    }
    return nullptr;
}

template <class Handler>
Handle<SceneObject> FindHandler(const Handle<SceneObject>& start) {
    return FindHandler<Handler>(start, [](const Handler&) { return true; });
}

/// Everybody who listened when the event began hears it, even if an earlier handler switches the object off: the
/// button that closes its window still makes its sound.
template <class Handler, class Parameter, class Argument>
void Send(const Handle<SceneObject>& object, void (Handler::*method)(Parameter), Argument&& argument) {
    if (!object) return;
    // Handlers are collected before the first call, and each handle is checked again just before
    // its own. They all get the same event object, so a change that one makes to it is seen by the
    // next and by the gesture.
    std::vector<Handle<Handler>> handlers;
    for (const auto& component : object->ComponentList()) {
        if (Handler* handler = AsRunning<Handler>(*component)) handlers.emplace_back(handler, component->Life());
    }
    for (const auto& handler : handlers) {
        if (handler) Guarded([&] { ((*handler).*method)(argument); });
    }
}

Handle<SceneObject> ObjectAt(Vec2 screenPoint) {
    const std::optional<UIHit> hit = UIRaycast::Topmost(screenPoint);
    // A topmost graphic that takes no input gives no object at all; nothing beneath it is tried.
    return hit && hit->AcceptsInput ? hit->Object : nullptr;
}

/// One finger that came down on a canvas.
class Gesture {
public:
    Gesture(const Touch& touch, Handle<SceneObject> hit)
        : _event{.FingerId = touch.FingerId,
                 .Position = touch.Position,
                 .PressPosition = touch.Position,
                 .Hovered = hit},
          _origin(std::move(hit)) {}

    int FingerId() const { return _event.FingerId; }

    void Begin() {
        // The handle is checked again after each send, because a handler may have destroyed the
        // object whose parent comes next.
        for (auto above = _origin; above; above = above ? above->Parent() : nullptr) {
            Send(above, &IDragHandler::OnPotentialDrag, _event);
        }
        // A handler of the potential drag may have cleared the click. No press or click target is
        // then chosen, but the finger can still drag.
        if (!_event.IsEligibleForClick) return;
        _clicked = FindHandler<IClickHandler>(_origin);
        _pressed = FindHandler<IPressHandler>(_origin);
        // A control further out does not look pressed for a click that is not going to be its own.
        if (_clicked && _pressed && !_pressed->IsWithin(*_clicked)) _pressed = _clicked;
        // Without a press handler the click target stands in, so that the drag below can tell
        // whether it is taking over from another object.
        if (!_pressed) _pressed = _clicked;
        Send(_pressed, &IPressHandler::OnPointerDown, _event);
    }

    void Continue(const Touch& touch) {
        _event.Position = touch.Position;
        _event.Delta = touch.Delta;
        _event.Hovered = ObjectAt(touch.Position);
        _event.IsCanceled = touch.Phase == TouchPhase::Canceled;

        // The order matters: the edge is tracked while the object is still pressed, a drag that
        // starts may cancel the click, and the release that follows reaches the pressed object
        // before `OnDrag` is sent.
        TrackEdge();
        if (!_event.IsDragging) TryBeginDrag();
        if (!_event.IsEligibleForClick) Release();
        if (touch.Delta != Vec2(0)) Send(_dragged, &IDragHandler::OnDrag, _event);
        if (!touch.IsDown()) End();
    }

private:
    void TrackEdge() {
        const bool isInside = _pressed && _event.Hovered && _event.Hovered->IsWithin(*_pressed);
        // The flag starts as true, so a finger that stays on its object causes no enter event.
        // Only a change is sent.
        if (std::exchange(_isInside, isInside) == isInside) return;
        Send(_pressed, isInside ? &IPressHandler::OnPointerEnter : &IPressHandler::OnPointerExit, _event);
    }

    void TryBeginDrag() {
        // The threshold is a physical distance: at 400 dots per inch it is 20 pixels, measured
        // from the press and not from the last frame.
        if (glm::distance(_event.Position, _event.PressPosition) < DragThresholdInches * Screen::Dpi()) return;
        _dragged =
            FindHandler<IDragHandler>(_origin, [this](const auto& handler) { return handler.WantsDrag(_event); });
        // If every handler declines, the nearest one gets the drag all the same.
        if (!_dragged) _dragged = FindHandler<IDragHandler>(_origin);
        if (!_dragged) return;

        _event.IsDragging = true;
        // An object that is dragged by its own press keeps its click; a drag by another object
        // ends the press.
        if (_dragged != _pressed) _event.IsEligibleForClick = false;
        Send(_dragged, &IDragHandler::OnBeginDrag, _event);
    }

    // Taking the handle out makes a second call do nothing, so `OnPointerUp` is sent at most once
    // in a gesture.
    void Release() { Send(std::exchange(_pressed, nullptr), &IPressHandler::OnPointerUp, _event); }

    void End() {
        // The release comes first because `OnPointerUp` may still clear the click, which is read
        // afterwards.
        Release();
        const bool isClick = _event.IsEligibleForClick && !_event.IsCanceled;
        // The finger may lift over a different child of the same button: what must match is the
        // click handler found from there, not the graphic.
        if (isClick && FindHandler<IClickHandler>(_event.Hovered) == _clicked) {
            Send(_clicked, &IClickHandler::OnPointerClick, _event);
        }
        // A cancelled touch ends its drag here too, and handlers can tell by `IsCanceled`.
        Send(_dragged, &IDragHandler::OnEndDrag, _event);
    }

    PointerEvent _event;
    Handle<SceneObject> _origin;
    Handle<SceneObject> _pressed;
    Handle<SceneObject> _clicked;
    Handle<SceneObject> _dragged;
    bool _isInside = true;
};

ProcessState<std::vector<Gesture>> gestures;

void DispatchTouch(const Touch& touch) {
    if (touch.Phase == TouchPhase::Began) {
        if (auto hit = ObjectAt(touch.Position); hit && PressRule::Takes(touch))
            gestures->emplace_back(touch, std::move(hit)).Begin();
        return;
    }
    const auto gesture = std::ranges::find(*gestures, touch.FingerId, &Gesture::FingerId);
    // A finger whose press was refused or hit nothing has no gesture, so its later movement and
    // lift are ignored.
    if (gesture == gestures->end()) return;
    gesture->Continue(touch);
    if (!touch.IsDown()) gestures->erase(gesture);
}

void DispatchWheel() {
    const Handle<SceneObject> hit = ObjectAt(Input::PointerPosition());
    const Handle<SceneObject> target = FindHandler<IWheelHandler>(hit);
    // Where a finger would be refused the wheel does nothing either, though it is no press and starts no run.
    if (!target || !PressRule::WouldTakeAt(Input::PointerPosition())) return;
    Send(target, &IWheelHandler::OnWheel, Input::Wheel());
    // The wheel is consumed only after it was sent to a handler; the early return above leaves it
    // alone.
    Input::ConsumeWheel();
}

void DispatchPointers() {
    Canvas::ForceUpdate();
    for (const Touch& touch : Input::Touches()) DispatchTouch(touch);
    if (Input::Wheel() != 0) DispatchWheel();
}

}  // namespace

bool PointerDispatch::TakesPress(const Touch& press) {
    const PressVerdict verdict = PressRule::Judge(press);
    // An early verdict counts as not taken here, just like a refusal.
    if (verdict != PressVerdict::SecondFinger) return verdict == PressVerdict::Taken;
    // A second finger beside a first that was taken is the pinch's to use, though it reaches no control.
    return std::ranges::any_of(Input::Touches(), [&press](const Touch& other) {
        return other.FingerId != press.FingerId && other.IsDown() && PressRule::Judge(other) == PressVerdict::Taken;
    });
}

bool PointerDispatch::TakesPressOn(const Touch& press, const SceneObject&) {
    return PressRule::Takes(press);
}

bool PointerDispatch::AnyPressTaken() {
    return std::ranges::any_of(Input::Touches(), [](const Touch& touch) {
        // Asking again does not count a press twice, as `PressRule::Judge` returns the verdict it
        // has kept for that touch.
        return touch.Phase == TouchPhase::Began && PointerDispatch::TakesPress(touch);
    });
}

QM_FRAME_SYSTEM(Input, DispatchPointers);

}  // namespace qm
