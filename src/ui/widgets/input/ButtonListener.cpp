#include "ui/widgets/input/ButtonListener.h"

#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"

namespace qm {

void ButtonListener::SetTargetButton(Handle<Button> button) {
    if (_targetButton && _targetButton != button) _targetButton->OnClick.Unsubscribe(this);
    _targetButton = std::move(button);
    if (_targetButton) _targetButton->OnClick.Subscribe(this, &ButtonListener::OnButtonClicked);
}

void ButtonListener::Bind(Fields& fields) {
    fields.Optional("_targetButton", _targetButton);
}

void ButtonListener::Awake() {
    SetTargetButton(_targetButton ? _targetButton : GetComponent<Button>());
}

}  // namespace qm
