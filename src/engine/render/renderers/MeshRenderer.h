#pragma once

#include "core/Color.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/draw/Renderer.h"

namespace qm {

/// Draws triangles that code builds, with the texture of its material's sprite or in plain colour.
class MeshRenderer final : public Renderer {
public:
    /// In local space, edited in place.
    qm::Mesh& Mesh() { return _mesh; }
    const qm::Mesh& Mesh() const { return _mesh; }
    const qm::Color& Color() const { return _color; }
    void SetColor(const qm::Color& color) { _color = color; }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    Rect LocalBounds() const override { return _mesh.Bounds(); }

    qm::Mesh _mesh;
    qm::Color _color = Colors::White;
};

}  // namespace qm
