/*
 * Drives one tween on the target's scale: a press shrinks it, a release puts it back, and a click
 * replaces either with a bounce. Each step kills the tween before it, so two never write to the
 * scale at once.
 */
#include "ui/widgets/input/UIButtonPunch.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(UIButtonPunch);

void UIButtonPunch::OnPointerDown(PointerEvent&) {
    if (!_punchTarget || (TargetButton() && !TargetButton()->CanInteract())) return;
    _isPressed = true;
    _tween.Kill();
    _tween = Tween::Scale(_punchTarget, {_pressedScale, _pressedScale, 1}, _pressDuration).SetUnscaled();
}

void UIButtonPunch::OnPointerUp(PointerEvent&) {
    // A press refused by OnPointerDown never set the flag, so its release leaves the scale alone.
    if (_isPressed) Settle();
}

void UIButtonPunch::Bind(Fields& fields) {
    ButtonListener::Bind(fields);
    fields.Optional("_punchTarget", _punchTarget);
    fields.Value("_pressedScale", _pressedScale);
    fields.Value("_pressDuration", _pressDuration);
    fields.Value("_punchScale", _punchScale);
    fields.Value("_duration", _duration);
    fields.Value("_vibrato", _vibrato);
    fields.Value("_elasticity", _elasticity);
}

void UIButtonPunch::Awake() {
    ButtonListener::Awake();
    if (!_punchTarget) _punchTarget = &Object();
}

void UIButtonPunch::OnDisable() {
    // Without this, a button disabled under the finger would stay shrunk.
    if (_isPressed) Settle();
}

void UIButtonPunch::OnButtonClicked() {
    // The bounce has to start from scale 1, not from the pressed size.
    Settle();
    _tween = Tween::PunchScale(_punchTarget, {_punchScale, _punchScale, 0}, _duration, _vibrato, _elasticity);
    _tween.SetUnscaled();
}

void UIButtonPunch::Settle() {
    _isPressed = false;
    _tween.Kill();
    if (_punchTarget) _punchTarget->SetLocalScale(1);
}

}  // namespace qm
