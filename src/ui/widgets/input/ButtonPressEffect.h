#pragma once

#include <optional>

#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

namespace qm {

class Image;
class UIRect;

/// Squashes a button and swaps its sprite while it is pressed.
class ButtonPressEffect final : public Component, public IPressHandler {
public:
    /// Keeps the pressed look when the finger slides off.
    void SetMaintainPressedState(bool maintain) { _shouldMaintainPressedState = maintain; }
    void ForceApplyPressedState();
    void ForceRestoreVisuals();

    void OnPointerDown(PointerEvent&) override { ForceApplyPressedState(); }
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

private:
    struct RestingShape {
        Vec3 Scale;
        Vec2 SizeDelta;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDisable() override { Restore(); }

    void Restore();

    Handle<Image> _targetImage;
    Handle<UIRect> _targetRectTransform;
    SpriteRef _normalSprite;
    SpriteRef _pressedSprite;
    float _pressedHeightOffset = 15;

    /// Taken at each press, because layout may have resized the button since the last.
    std::optional<RestingShape> _resting;
    bool _isPressed = false;
    bool _shouldMaintainPressedState = false;
};

}  // namespace qm
