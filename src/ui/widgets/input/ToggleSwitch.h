/*
 * Declares a switch whose state is set by code, with or without raising its event, or flipped by a
 * click, which does raise it.
 */
#pragma once

#include "core/Color.h"
#include "core/Event.h"
#include "engine/canvas/UIComponent.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/tween/Tween.h"

namespace qm {

class Image;
class Slider;

/// An on/off switch: a tap slides its knob across and recolours its track.
class ToggleSwitch final : public UIComponent, public IClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn, bool notify);

    void OnPointerClick(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    // Draws the loaded state without a slide, and puts right a slide that OnDisable stopped half
    // way.
    void OnEnable() override { ShowState(false); }
    void OnDisable() override { KillTweens(); }

    void ShowState(bool animate);
    void KillTweens();

    // When none is bound, Awake looks for one on the same object.
    Handle<Slider> _slider;
    Handle<Image> _backgroundImage;
    Color _onBackgroundColor{0.18f, 0.72f, 0.36f};
    Color _offBackgroundColor{0.35f, 0.35f, 0.35f};
    float _tweenDuration = 0.2f;
    Easing _tweenEase = Easing::OutQuad;
    bool _isOn = false;

    Tween _valueTween;
    Tween _backgroundTween;
};

}  // namespace qm
