#pragma once

#include <string_view>

#include "engine/render/image/Sprite.h"

namespace qm {

/// A costume's or a slot's picture: its path as a table gives it, or else as a file of our own assets would be named
/// ("assets/cats/Cats/Costumes/1001.svg" is "Cats/Costumes/1001"). An empty path gives none.
SpriteRef LoadCatSkinSprite(std::string_view path);

}  // namespace qm
