#pragma once

#include "core/Event.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"

namespace qm {

class Button;
class ButtonPressEffect;

/// Acts once when pressed, and again and again while held.
class HoldRepeatButton final : public Component, public IPressHandler {
public:
    /// Any press, even on a button that is switched off; so are the start and the end of a hold.
    Event<> OnPointerDownEvent;
    Event<> OnPressed;
    Event<> OnHoldStarted;
    Event<> OnHoldTick;
    Event<> OnHoldEnded;

    const Handle<qm::Button>& Button() const { return _targetButton; }
    bool IsHolding() const { return _isHolding; }
    /// Ends the press as lifting the finger would.
    void CancelHold();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { CancelHold(); }
    void OnPointerExit(PointerEvent&) override { KeepPressedLook(true); }
    void OnPointerEnter(PointerEvent&) override { KeepPressedLook(false); }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDisable() override { CancelHold(); }

    bool IsInteractable() const;
    void KeepPressedLook(bool keep);
    Routine Hold();

    Handle<qm::Button> _targetButton;
    float _holdThreshold = 0.5f;
    float _repeatInterval = 0.5f;

    Handle<ButtonPressEffect> _buttonPressEffect;
    bool _isPressed = false;
    bool _isHolding = false;
    Routine _hold;
};

}  // namespace qm
