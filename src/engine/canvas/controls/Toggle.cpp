/*
 * Holds an on or off state that a tap flips while the control can interact, and shows the mark
 * that matches it.
 */
#include "engine/canvas/controls/Toggle.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Toggle);

void Toggle::SetIsOn(bool isOn) {
    // Subscribers hear only of real changes, and the marks are already switched when they do.
    if (_isOn == isOn) return;
    SetIsOnWithoutNotify(isOn);
    OnValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    SetActive(_onMark, isOn);
    SetActive(_offMark, !isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (CanInteract()) SetIsOn(!_isOn);
}

void Toggle::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Value("on", _isOn);
    fields.Optional("_onMark", _onMark);
    fields.Optional("_offMark", _offMark);
}

}  // namespace qm
