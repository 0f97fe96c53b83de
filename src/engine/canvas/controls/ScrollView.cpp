#include "engine/canvas/controls/ScrollView.h"

#include "engine/Time.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ScrollView);

namespace {

// Rates are of exponential decay, for each second; lengths are in canvas units.
constexpr float FrictionRate = 2.5f;
constexpr float SpringRate = 14;
constexpr float OvershootBrakeRate = 30;
constexpr float VelocityTrackingRate = 25;
constexpr float RestSpeed = 10;
constexpr float RestDistance = 0.5f;
/// A touch on a list that moves faster than this only catches it.
constexpr float CatchSpeed = 300;
constexpr float WheelStep = 140;

float Decay(float rate, float elapsed) {
    return std::exp(-rate * elapsed);
}

/// Gives less and less the further it is pulled, and never more than the viewport's length.
Vec2 RubberBand(Vec2 pull, Vec2 viewSize) {
    constexpr float Give = 0.5f;
    return pull * Give / (glm::abs(pull) * Give / glm::max(viewSize, 1.f) + 1.f);
}

}  // namespace

Vec2 ScrollView::NormalizedPosition() const {
    if (!_content) return {0, 1};
    const qm::Rect range = Range();
    const Vec2 travelled = range.Max - _content->AnchoredPosition();
    return {range.Width() > 0 ? travelled.x / range.Width() : 0, range.Height() > 0 ? travelled.y / range.Height() : 1};
}

void ScrollView::StopMovement() {
    _velocity = {0, 0};
}

void ScrollView::OnPotentialDrag(PointerEvent& event) {
    if (glm::length(_velocity) > CatchSpeed) event.IsEligibleForClick = false;
    StopMovement();
}

bool ScrollView::WantsDrag(const PointerEvent& event) const {
    const Vec2 moved = glm::abs(event.Position - event.PressPosition);
    return moved.x > moved.y ? IsHorizontal() : IsVertical();
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    if (!_content || _drag) return;
    _drag = {event.FingerId, Viewport().ScreenToLocal(event.Position - event.Delta), _content->AnchoredPosition()};
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (!_content || !_drag || _drag->FingerId != event.FingerId) return;
    const Vec2 moved = Viewport().ScreenToLocal(event.Position) - _drag->StartPointer;
    const Vec2 wanted = _drag->StartPosition + moved * Freedom();
    const Vec2 pull = Overshoot(wanted);
    _content->SetAnchoredPosition(wanted - pull + RubberBand(pull, Viewport().Size()));
}

void ScrollView::OnEndDrag(PointerEvent& event) {
    if (!_drag || _drag->FingerId != event.FingerId) return;
    _drag.reset();
    _isSpringing = true;
}

void ScrollView::OnWheel(float notches) {
    if (!_content || _drag) return;
    StopMovement();
    const Vec2 wanted = _content->AnchoredPosition() + (IsVertical() ? Vec2(0, -1) : Vec2(1, 0)) * notches * WheelStep;
    _content->SetAnchoredPosition(wanted - Overshoot(wanted));
}

void ScrollView::Bind(Fields& fields) {
    fields.Required("_content", _content);
    fields.Optional("_viewport", _viewport);
    fields.Value("_axis", _axis);
}

void ScrollView::Awake() {
    // The name may have led to the viewport of another scroll view further in.
    if (_viewport && _content && !_content->Object().IsWithin(_viewport->Object())) _viewport = nullptr;
    EnsureHitArea();
    Viewport().Object().GetOrAddComponent<Mask>();
    if (_content) _lastPosition = _content->AnchoredPosition();
}

void ScrollView::OnDisable() {
    _drag.reset();
    _isSpringing = false;
    StopMovement();
}

void ScrollView::LateUpdate() {
    const float elapsed = Time::UnscaledDelta();
    if (!_content || elapsed <= 0) return;
    UIRect::RebuildAllLayouts();

    if (_drag) {
        const Vec2 speed = (_content->AnchoredPosition() - _lastPosition) / elapsed;
        _velocity = Lerp(speed, _velocity, Decay(VelocityTrackingRate, elapsed));
    } else {
        Coast(elapsed);
    }
    const Vec2 position = _content->AnchoredPosition();
    if (std::exchange(_lastPosition, position) != position) OnValueChanged.Raise(NormalizedPosition());
}

Rect ScrollView::Range() const {
    const qm::Rect& view = Viewport().LocalRect();
    const qm::Rect content = _content->BoundsIn(Viewport().Object());
    // Content that fits rests where its pivot says: against the top, say, or in the middle.
    const Vec2 spare = glm::max(view.Size() - content.Size(), 0.f);
    const Vec2 highest = _content->AnchoredPosition() + view.Min - content.Min + spare * _content->Pivot();
    return {highest - glm::max(content.Size() - view.Size(), 0.f), highest};
}

Vec2 ScrollView::Overshoot(Vec2 position) const {
    const qm::Rect range = Range();
    return (position - glm::clamp(position, range.Min, range.Max)) * Freedom();
}

void ScrollView::SetNormalized(int axis, float position) {
    if (!_content) return;
    Rect().RebuildLayout();
    StopMovement();
    const qm::Rect range = Range();
    const Vec2 was = _content->AnchoredPosition();
    Vec2 anchored = was;
    anchored[axis] = Lerp(range.Max[axis], range.Min[axis], position);
    _content->SetAnchoredPosition(anchored);
    // Moved by the game, not by the finger: what now lies under a finger came there, and stands anew.
    if (glm::distance(was, anchored) > 1) PressRule::Renew(_content->Object());
}

void ScrollView::Coast(float elapsed) {
    const Vec2 position = _content->AnchoredPosition() + _velocity * elapsed;
    const Vec2 overshoot = Overshoot(position);
    // The range is worked out in floats from the position itself, so at either end it is off by a hair.
    constexpr float Hair = 0.01f;
    if (_velocity == Vec2(0) && glm::length(overshoot) < Hair) {
        _isSpringing = false;
        return;
    }
    for (const int axis : {AxisX, AxisY}) {
        _velocity[axis] *= Decay(overshoot[axis] == 0 ? FrictionRate : OvershootBrakeRate, elapsed);
    }
    if (glm::length(_velocity) < RestSpeed) StopMovement();

    const bool springs = _isSpringing && glm::length(overshoot) > RestDistance;
    _content->SetAnchoredPosition(position - overshoot * (springs ? 1 - Decay(SpringRate, elapsed) : 1));
}

}  // namespace qm
