/*
 * Draws a sprite either as one rectangle or, when sliced or tiled, as a mesh that is rebuilt for
 * each picture in which it is in view. LocalBounds gives the area for both ways, and DrawTransform
 * the flip.
 */
#include "engine/render/renderers/SpriteRenderer.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(SpriteRenderer);

void SpriteRenderer::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_sprite", _sprite);
    fields.Value("_color", _color);
    fields.Value("_flipX", _flipX);
    fields.Value("_drawMode", _drawMode);
    fields.Value("_drawSize", _size);
}

Rect SpriteRenderer::LocalBounds() const {
    if (!_sprite) return {};
    // The pivot is a fraction of the size: (0.5, 0.5) with a size of (4, 2) puts the lower corner
    // at (-2, -1).
    return _drawMode == SpriteDrawMode::Simple ? _sprite->Bounds() : Rect::FromSize(-_sprite->Pivot * _size, _size);
}

Affine2 SpriteRenderer::DrawTransform() const {
    Affine2 transform = Object().WorldMatrix();
    // The pivot is the local origin, so turning the X axis round mirrors about it.
    if (_flipX) transform.X = -transform.X;
    return transform;
}

void SpriteRenderer::Draw(DrawList& list) {
    if (!_sprite) return;
    const Brush brush = BrushFor(_sprite->Texture.get());
    if (_drawMode == SpriteDrawMode::Simple) {
        return list.AddRect(brush, LocalBounds(), _sprite->Uv, DrawTransform(), _color);
    }
    if (!Bounds().Overlaps(list.View())) return;

    _slices.Clear();
    if (_drawMode == SpriteDrawMode::Sliced) {
        // The last argument is one sprite pixel in local units, 0.01 at 100 pixels per unit.
        _slices.AddSliced(*_sprite, LocalBounds(), 1 / _sprite->PixelsPerUnit);
    } else {
        _slices.AddTiled(*_sprite, LocalBounds(), 1 / _sprite->PixelsPerUnit);
    }
    list.Add(brush, _slices, DrawTransform(), _color);
}

}  // namespace qm
