/*
 * Listens to the pointer for presses and to its button for clicks, with one tween and one pressed
 * flag shared between them.
 */
#pragma once

#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/input/ButtonListener.h"

namespace qm {

/// Shrinks a button under the finger and bounces it when it is clicked.
class UIButtonPunch final : public ButtonListener, public IPressHandler {
public:
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override { _tween.Kill(); }
    void OnButtonClicked() override;

    // Ends the press, kills the tween and puts the target back to scale 1.
    void Settle();

    // Awake falls back to the component's own object.
    Handle<SceneObject> _punchTarget;
    float _pressedScale = 0.9f;
    float _pressDuration = 0.1f;
    float _punchScale = 0.15f;
    float _duration = 0.25f;
    int _vibrato = 6;
    float _elasticity = 0.5f;

    Tween _tween;
    bool _isPressed = false;
};

}  // namespace qm
