#include "engine/text/WorldLabel.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(WorldLabel);

void WorldLabel::Bind(Fields& fields) {
    Renderer::Bind(fields);
    BindText(fields);
    fields.Value("_color", _color);
    fields.Value("_box", _box);
}

Affine2 WorldLabel::DrawTransform() const {
    return Renderer::DrawTransform() * Affine2::Scale(Vec2(1 / Sprite::DefaultPixelsPerUnit));
}

}  // namespace qm
