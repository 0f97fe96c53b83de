#include "ui/widgets/input/HoldRepeatButton.h"

#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "ui/widgets/input/ButtonPressEffect.h"

namespace qm {

QM_COMPONENT(HoldRepeatButton);

void HoldRepeatButton::CancelHold() {
    if (!std::exchange(_isPressed, false)) return;
    _hold.Stop();
    if (_buttonPressEffect) _buttonPressEffect->ForceRestoreVisuals();
    if (std::exchange(_isHolding, false)) OnHoldEnded.Raise();
}

void HoldRepeatButton::OnPointerDown(PointerEvent&) {
    if (!IsActiveAndEnabled() || std::exchange(_isPressed, true)) return;
    OnPointerDownEvent.Raise();
    if (IsInteractable()) OnPressed.Raise();
    if (_isPressed) _hold = Hold();
}

void HoldRepeatButton::Bind(Fields& fields) {
    fields.Optional("_targetButton", _targetButton);
    fields.Value("_holdThreshold", _holdThreshold);
    fields.Value("_repeatInterval", _repeatInterval);
}

void HoldRepeatButton::Awake() {
    if (!_targetButton) _targetButton = GetComponent<qm::Button>();
    _buttonPressEffect = GetComponent<ButtonPressEffect>();
}

bool HoldRepeatButton::IsInteractable() const {
    return IsActiveAndEnabled() && (!_targetButton || _targetButton->CanInteract());
}

void HoldRepeatButton::KeepPressedLook(bool keep) {
    if (!_isPressed || !_buttonPressEffect) return;
    _buttonPressEffect->SetMaintainPressedState(keep);
    // The effect may have heard of the finger's leaving first.
    _buttonPressEffect->ForceApplyPressedState();
}

Routine HoldRepeatButton::Hold() {
    co_await DelayUnscaled(_holdThreshold);
    _isHolding = true;
    OnHoldStarted.Raise();
    while (_isHolding) {
        if (IsInteractable()) OnHoldTick.Raise();
        co_await DelayUnscaled(std::max(_repeatInterval, Time::UnscaledDelta()));
    }
}

}  // namespace qm
