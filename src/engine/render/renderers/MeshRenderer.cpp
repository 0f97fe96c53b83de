/*
 * Hands a mesh that other code fills to the draw list, tinted by one colour; without a material's
 * sprite the texture is null.
 */
#include "engine/render/renderers/MeshRenderer.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(MeshRenderer);

void MeshRenderer::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_color", _color);
}

void MeshRenderer::Draw(DrawList& list) {
    const Texture* texture = Material() && Material()->Sprite ? Material()->Sprite->Texture.get() : nullptr;
    list.Add(BrushFor(texture), _mesh, DrawTransform(), _color);
}

}  // namespace qm
