/*
 * Passes a click on to `OnClick` while interaction is allowed.
 */
#include "engine/canvas/controls/Button.h"

namespace qm {

QM_COMPONENT(Button);

void Button::OnPointerClick(PointerEvent&) {
    if (CanInteract()) OnClick.Raise();
}

}  // namespace qm
