/*
 * Follows the one finger that holds a control and derives its look from that. The first finger to
 * press claims the control, and others are ignored until it lifts. Sliding off and back changes
 * only the held state, not the claim. Switching the control off or disabling it drops both at
 * once.
 */
#include "engine/canvas/controls/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Fields.h"

namespace qm {

void Selectable::SetInteractable(bool interactable) {
    _isInteractable = interactable;
    if (!interactable) LetGo();
}

bool Selectable::CanInteract() const {
    for (const UIRect* rect = &Rect(); rect; rect = rect->ParentRect()) {
        // A disabled group has no say, and one enabled group that is not interactable is enough to
        // refuse.
        const CanvasGroup* group = rect->OwnParts().Group;
        if (group && group->IsEnabled() && !group->IsInteractable()) return false;
    }
    return _isInteractable;
}

ControlLook Selectable::Look() const {
    if (!IsEnabled()) return ControlLook::Normal;
    // Only the control's own switch greys it here; the groups above, which `CanInteract` asks, are
    // not consulted.
    if (!_isInteractable) return _isPlain ? ControlLook::Normal : ControlLook::Disabled;
    if (!PressRule::IsReady(Object())) return ControlLook::NotReady;
    return _isHeld && !_isPlain ? ControlLook::Held : ControlLook::Normal;
}

void Selectable::OnPointerDown(PointerEvent& event) {
    if (_finger || !CanInteract()) return;
    _finger = event.FingerId;
    SetHeld(true);
}

void Selectable::OnPointerUp(PointerEvent& event) {
    if (IsPressedBy(event)) LetGo();
}

void Selectable::OnPointerExit(PointerEvent& event) {
    if (IsPressedBy(event)) SetHeld(false);
}

void Selectable::OnPointerEnter(PointerEvent& event) {
    if (IsPressedBy(event)) SetHeld(true);
}

void Selectable::Bind(Fields& fields) {
    fields.Value("interactable", _isInteractable);
    fields.Value("plain", _isPlain);
    fields.Optional("_face", _face);
    fields.Value("_sink", _sink);
}

void Selectable::SetHeld(bool held) {
    // The face moves by a step, not to a fixed place, so a repeated state must stop here. With a
    // sink of 10, a second hold would leave it 10 too low after release.
    if (std::exchange(_isHeld, held) == held || !_face) return;
    // A card that holds a button finds that button's face by name too, and must leave it alone.
    if (_face->Object().GetComponentInParent<Selectable>(Inactive::Include).Get() != this) return;
    _face->SetAnchoredPosition(_face->AnchoredPosition() + Vec2(0, held ? -_sink : _sink));
}

void Selectable::LetGo() {
    _finger.reset();
    SetHeld(false);
}

}  // namespace qm
