/*
 * Keeps a number within a range and shows it through the anchors of a fill and a knob. A press or
 * drag turns the finger's place into a value and passes it to `SetValue`, which raises the event
 * only if the stored value changed.
 */
#include "engine/canvas/controls/Slider.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Slider);

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) OnValueChanged.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Clamping comes after rounding, so the range wins: from 0 to 2.5, a whole-number 2.7 becomes
    // 3 and then 2.5.
    _value = Clamp(_wholeNumbers ? std::round(value) : value, _min, _max);
    const float along = NormalizedValue();
    if (_fill) _fill->SetAnchors({0, _fill->AnchorMin().y}, {along, _fill->AnchorMax().y});
    if (_knob) _knob->SetAnchors({along, _knob->AnchorMin().y}, {along, _knob->AnchorMax().y});
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    SetValue(_value);
}

void Slider::OnPointerDown(PointerEvent& event) {
    // The base must claim the finger first, since `OnDrag` ignores a finger that has not pressed
    // the control.
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (!IsPressedBy(event) || !CanInteract()) return;
    const UIRect* track = _knob ? _knob->ParentRect() : _fill ? _fill->ParentRect() : &Rect();
    const qm::Rect& span = track->LocalRect();
    // On a track from -100 to 100 with a range of 0 to 10, a finger at 50 is 0.75 along and gives
    // 7.5.
    SetValue(Lerp(_min, _max, InverseLerp(span.Min.x, span.Max.x, track->ScreenToLocal(event.Position).x)));
}

void Slider::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Value("_min", _min);
    fields.Value("_max", _max);
    fields.Value("_value", _value);
    fields.Value("_wholeNumbers", _wholeNumbers);
    fields.Optional("_fill", _fill);
    fields.Optional("_knob", _knob);
}

void Slider::Awake() {
    Selectable::Awake();
    SetValueWithoutNotify(_value);
}

}  // namespace qm
