#pragma once

#include "core/Color.h"
#include "core/Enum.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/image/Sprite.h"

namespace qm {

QM_ENUM(SpriteDrawMode, Simple, Sliced, Tiled);

/// Draws a sprite with its pivot on the object.
class SpriteRenderer final : public Renderer {
public:
    const SpriteRef& Sprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    const qm::Color& Color() const { return _color; }
    void SetColor(const qm::Color& color) { _color = color; }
    /// Mirrors it about its pivot.
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }

    SpriteDrawMode DrawMode() const { return _drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { _drawMode = mode; }
    /// What a sliced or tiled sprite covers, in local units.
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    Rect LocalBounds() const override;
    Affine2 DrawTransform() const override;

    SpriteRef _sprite;
    qm::Color _color = Colors::White;
    bool _flipX = false;
    SpriteDrawMode _drawMode = SpriteDrawMode::Simple;
    Vec2 _size{1, 1};
    Mesh _slices;
};

}  // namespace qm
