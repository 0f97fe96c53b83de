#pragma once

#include "core/Enum.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/ILayoutContent.h"
#include "engine/render/image/Sprite.h"

namespace qm {

/// How a sprite meets its rectangle. `Auto` sews a sprite that has borders (see `Mesh::AddSewn`) and fits any other.
QM_ENUM(ImageMode, Auto, Fit, Stretch, Cover, Sliced, Tiled, Sewn);
/// The way in which a partly filled image grows. The round ones start at twelve o'clock.
QM_ENUM(FillDirection, Right, Left, Up, Down, Clockwise, Anticlockwise);

/// A sprite in a rectangle; or a plain block of colour, until it is given a sprite.
class Image : public Graphic, public ILayoutContent {
public:
    const SpriteRef& Sprite() const { return _sprite; }
    /// After this, no sprite means that nothing is drawn.
    void SetSprite(SpriteRef sprite);
    ImageMode Mode() const { return _mode; }
    void SetMode(ImageMode mode);
    /// How much of it shows, 0 to 1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    void SetFillDirection(FillDirection direction);

    /// The sprite's own size in canvas units.
    Vec2 NativeSize() const;
    /// The part of its rectangle inside the borders of a sliced, sewn or tiled sprite, as drawn; the whole rectangle
    /// of any other.
    qm::Rect InnerRect() const;
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;

protected:
    void Bind(Fields& fields) override;
    void BuildMesh(Mesh& mesh) const override;
    const Texture* MainTexture() const override { return _sprite ? _sprite->Texture.get() : nullptr; }

private:
    ImageMode EffectiveMode() const;
    bool KeepsAspect() const;
    void BuildWhole(Mesh& mesh) const;

    SpriteRef _sprite;
    bool _isSolid = true;
    ImageMode _mode = ImageMode::Auto;
    float _borderScale = 1;
    float _fillAmount = 1;
    FillDirection _fillDirection = FillDirection::Right;
};

/// Shows the sprite, or turns the image off without one; nothing without an image.
void ShowSprite(const Handle<Image>& image, SpriteRef sprite);

/// Canvas units for each of a sprite's own units.
inline float CanvasScaleOf(const Sprite& sprite) {
    return Sprite::DefaultPixelsPerUnit / sprite.PixelsPerUnit;
}

}  // namespace qm
