#include "ui/widgets/input/ButtonPressEffect.h"

#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ButtonPressEffect);

void ButtonPressEffect::ForceApplyPressedState() {
    if (std::exchange(_isPressed, true)) return;
    if (_targetImage && _pressedSprite) _targetImage->SetSprite(_pressedSprite);
    if (!_targetRectTransform) return;
    UIRect& rect = *_targetRectTransform;
    _resting = {rect.Object().LocalScale(), rect.SizeDelta()};
    rect.SetHeight(std::max(rect.Height() - _pressedHeightOffset, 0.f));
}

void ButtonPressEffect::ForceRestoreVisuals() {
    _shouldMaintainPressedState = false;
    Restore();
}

void ButtonPressEffect::OnPointerUp(PointerEvent&) {
    Restore();
}

void ButtonPressEffect::OnPointerExit(PointerEvent&) {
    if (!_shouldMaintainPressedState) Restore();
}

void ButtonPressEffect::Bind(Fields& fields) {
    fields.Optional("_targetImage", _targetImage);
    fields.Optional("_targetRectTransform", _targetRectTransform);
    fields.Value("_normalSprite", _normalSprite);
    fields.Value("_pressedSprite", _pressedSprite);
    fields.Value("_pressedHeightOffset", _pressedHeightOffset);
}

void ButtonPressEffect::Awake() {
    if (!_targetImage) _targetImage = GetComponent<Image>();
    if (!_targetRectTransform) _targetRectTransform = GetComponent<UIRect>();
    if (!_targetImage) return;
    if (_normalSprite) {
        _targetImage->SetSprite(_normalSprite);
    } else {
        _normalSprite = _targetImage->Sprite();
    }
}

void ButtonPressEffect::Restore() {
    if (!std::exchange(_isPressed, false)) return;
    if (_targetImage && _pressedSprite && _normalSprite) _targetImage->SetSprite(_normalSprite);
    if (!_targetRectTransform || !_resting) return;
    _targetRectTransform->Object().SetLocalScale(_resting->Scale);
    _targetRectTransform->SetSizeDelta(_resting->SizeDelta);
}

}  // namespace qm
