#include "engine/canvas/RawImage.h"

#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(RawImage);

namespace {

/// A template names a texture by a sprite that has one to itself.
TextureRef ParseTexture(std::string_view path) {
    SpriteRef sprite;
    ParseField(path, sprite);
    return sprite ? sprite->Texture : nullptr;
}

}  // namespace

void RawImage::SetTexture(TextureRef texture) {
    _texture = std::move(texture);
    MarkMeshDirty();
}

void RawImage::SetUvRect(const qm::Rect& uv) {
    _uv = uv;
    MarkMeshDirty();
}

void RawImage::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Value("texture", _texture, ParseTexture);
    fields.Value("uv", _uv);
}

void RawImage::BuildMesh(Mesh& mesh) const {
    if (_texture) mesh.AddRect(Rect().LocalRect(), _uv);
}

}  // namespace qm
