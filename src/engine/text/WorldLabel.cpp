/*
 * Draws a block of text among the world's sprites, skipping it when out of view and otherwise
 * adding the quads of each text layer under one transform.
 */
#include "engine/text/WorldLabel.h"

#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(WorldLabel);

void WorldLabel::Draw(DrawList& list) {
    const Affine2 transform = DrawTransform();
    if (!transform.Enclose(LocalBounds().Expanded(FontSize())).Overlaps(list.View())) return;
    for (const TextLayer& layer : Block().Layers(list, transform)) {
        list.Add(BrushFor(layer.Texture.get()), layer.Quads, transform, layer.TintFor(_color));
    }
}

void WorldLabel::Bind(Fields& fields) {
    Renderer::Bind(fields);
    BindText(fields);
    fields.Value("_color", _color);
    fields.Value("_box", _box);
}

Affine2 WorldLabel::DrawTransform() const {
    // The scale applies first, so a text size of 100 becomes 1 before the object's own transform.
    return Renderer::DrawTransform() * Affine2::Scale(Vec2(1 / Sprite::DefaultPixelsPerUnit));
}

}  // namespace qm
