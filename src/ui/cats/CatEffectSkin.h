#pragma once

#include <span>

namespace qm {

struct CatSkinData;

/// The first of the equipped costumes that is worn in the effect slot, or none.
const CatSkinData* FindCatEffectSkin(std::span<const int> equippedSkinIds);

}  // namespace qm
