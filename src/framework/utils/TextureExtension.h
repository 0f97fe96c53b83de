#pragma once

#include <memory>

#include "engine/render/image/Sprite.h"
#include "engine/render/image/Texture.h"

namespace qm::TextureExtension {

/// A copy in main memory, which later drawing into the original leaves alone.
inline TextureRef ToTexture2D(const Texture& texture) {
    return std::make_shared<BitmapTexture>(texture.ReadPixels());
}

inline SpriteRef ToSprite(TextureRef texture, Vec2 pivot) {
    return Sprite::FromTexture(std::move(texture), pivot);
}

}  // namespace qm::TextureExtension
