#pragma once

#include <span>
#include <vector>

#include "bake/SpriteRecipe.h"
#include "engine/render/atlas/AtlasFile.h"

namespace qm {

/// A drawn sprite that has no place on a page yet.
struct BakedSprite {
    const SpriteRecipe* Recipe = nullptr;
    AtlasEntry Entry;
    AtlasPixels Pixels;
};

/// The recipe's box, or the one that fits its ink.
Rect MeasureBox(const SpriteRecipe& recipe);
/// Draws on every core. Throws the first failure.
std::vector<BakedSprite> Rasterize(std::span<const SpriteRecipe> recipes);

}  // namespace qm
