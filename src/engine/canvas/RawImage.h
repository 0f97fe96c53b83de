#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/render/image/Texture.h"

namespace qm {

/// A texture stretched over a rectangle, such as a camera's picture. Without one it draws nothing.
class RawImage : public Graphic {
public:
    const TextureRef& Texture() const { return _texture; }
    void SetTexture(TextureRef texture);
    /// The part of the texture that shows; beyond 0 to 1 a repeating texture tiles.
    const qm::Rect& UvRect() const { return _uv; }
    void SetUvRect(const qm::Rect& uv);

protected:
    void Bind(Fields& fields) override;
    void BuildMesh(Mesh& mesh) const override;
    const qm::Texture* MainTexture() const override { return _texture.get(); }

private:
    TextureRef _texture;
    qm::Rect _uv{{0, 0}, {1, 1}};
};

}  // namespace qm
