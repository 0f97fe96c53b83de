#pragma once

#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "engine/tween/Tween.h"

namespace qm {

class Image;
class UIRect;

/// Shows a "before" and an "after" in turn, for as long as it is switched on.
class TwoFramePicture final : public Component {
public:
    static constexpr float SpriteSwapIntervalSeconds = 1;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { SwapSprites(); }

    Routine SwapSprites();

    Handle<Image> _image;
    SpriteRef _firstSprite;
    SpriteRef _secondSprite;
};

/// Two fingertips that part and close again, for as long as it is switched on.
class PinchZoomPicture final : public Component {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    /// Puts them back, or each showing would begin further apart than the last.
    void OnDisable() override;

    Tween Swing(const Handle<UIRect>& finger, Vec2 offset) const;

    Handle<UIRect> _imageA;
    Handle<UIRect> _imageB;
    float _spreadDistance = 80;
    float _cycleSeconds = 1.2f;

    Tween _swingA;
    Tween _swingB;
};

}  // namespace qm
