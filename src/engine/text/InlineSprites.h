#pragma once

#include <string_view>

#include "engine/render/image/Sprite.h"

namespace qm {

/// The sprite that `<sprite="name">` shows: the one whose resource path ends in that name, in whichever folder. None
/// when there is no such sprite.
SpriteRef FindInlineSprite(std::string_view name);

}  // namespace qm
