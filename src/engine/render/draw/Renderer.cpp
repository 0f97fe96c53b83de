/*
 * Answers whether a camera draws a renderer and in what order, reading layer, position and
 * transform from its object at each call, so a moved object needs no update here.
 */
#include "engine/render/draw/Renderer.h"

#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"

namespace qm {

void Renderer::Bind(Fields& fields) {
    fields.Value("_sortingLayer", _sortingLayer);
    fields.Value("_sortingOrder", _sortingOrder);
    fields.Value("_material", _material);
    fields.Value("_sharesSheets", _sharesSheets);
}

// A null camera sees nothing.
bool Renderer::IsSeenBy(const Camera* camera) const {
    return camera && camera->Sees(Object().Layer());
}

SortKey Renderer::Sorting() const {
    return {_sortingLayer, _sortingOrder, Object().Position().z + _sortingDepth};
}

Affine2 Renderer::DrawTransform() const {
    return Object().WorldMatrix();
}

}  // namespace qm
