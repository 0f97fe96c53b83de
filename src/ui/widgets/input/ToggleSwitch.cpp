/*
 * Keeps one on/off state and shows it through a slider and a background image, either by tween or
 * at once. Clicks and outside callers both go through SetIsOn, which stores the state, redraws it
 * and then reports a change. Enabling redraws without a tween and disabling kills the tweens, so a
 * switch that was cut off in mid-slide comes back at its true position.
 */
#include "ui/widgets/input/ToggleSwitch.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ToggleSwitch);

void ToggleSwitch::SetIsOn(bool isOn, bool notify) {
    const bool hasChanged = std::exchange(_isOn, isOn) != isOn;
    // However far the last slide had come, the knob travels the whole way.
    if (hasChanged && _slider) _slider->SetValueWithoutNotify(isOn ? 0 : 1);
    // Runs even when the state is unchanged, and an inactive switch takes its new look at once,
    // without a tween.
    ShowState(IsActiveAndEnabled());
    if (hasChanged && notify) OnValueChanged.Raise(isOn);
}

void ToggleSwitch::OnPointerClick(PointerEvent&) {
    SetIsOn(!_isOn, true);
}

void ToggleSwitch::Bind(Fields& fields) {
    fields.Optional("_slider", _slider);
    fields.Optional("_backgroundImage", _backgroundImage);
    fields.Value("_onBackgroundColor", _onBackgroundColor);
    fields.Value("_offBackgroundColor", _offBackgroundColor);
    fields.Value("_tweenDuration", _tweenDuration);
    fields.Value("_tweenEase", _tweenEase);
    fields.Value("_isOn", _isOn);
}

void ToggleSwitch::Awake() {
    EnsureHitArea();
    if (!_slider) _slider = GetComponent<Slider>();
    if (!_slider) return;
    _slider->SetRange(0, 1);
    // The slider only shows the state: a finger must not leave the knob half way.
    _slider->SetEnabled(false);
}

void ToggleSwitch::ShowState(bool animate) {
    // The old tweens go first, or they would keep writing to the same slider and image.
    KillTweens();
    const float value = _isOn ? 1 : 0;
    const Color color = _isOn ? _onBackgroundColor : _offBackgroundColor;
    if (animate && _tweenDuration > 0) {
        _valueTween = Tween::Property(_slider, &Slider::Value, &Slider::SetValueWithoutNotify, value, _tweenDuration)
                          .SetEase(_tweenEase);
        _backgroundTween = Tween::Tint(_backgroundImage, color, _tweenDuration).SetEase(_tweenEase);
        return;
    }
    if (_slider) _slider->SetValueWithoutNotify(value);
    if (_backgroundImage) _backgroundImage->SetColor(color);
}

void ToggleSwitch::KillTweens() {
    _valueTween.Kill();
    _backgroundTween.Kill();
}

}  // namespace qm
