#pragma once

#include "core/Color.h"
#include "engine/render/draw/Renderer.h"
#include "engine/text/LabelText.h"

namespace qm {

/// A text among the sprites of the world, centred on its object. Its sizes are in the units of a sprite's art: a font
/// size of 100 is one world unit.
class WorldLabel final : public Renderer, public LabelText {
public:
    const qm::Color& Color() const { return _color; }
    void SetColor(const qm::Color& color) { _color = color; }
    /// The box that the text wraps and shrinks to fit, centred on the object; a side of 0 sets no limit.
    Vec2 Box() const { return _box; }
    void SetBox(Vec2 box) { _box = box; }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override { ApplyFields(); }
    Rect TextBox() const override { return Rect::FromCenter({0, 0}, _box); }
    Rect LocalBounds() const override { return Block().Bounds(); }
    Affine2 DrawTransform() const override;

    qm::Color _color = Colors::Ink;
    Vec2 _box{0, 0};
};

}  // namespace qm
