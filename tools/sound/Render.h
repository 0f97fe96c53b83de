#pragma once

#include "Recipe.h"
#include "Studio.h"
#include "Wave.h"

namespace qm {

/// Part of every cache key: raise it when the same recipe would now sound different.
inline constexpr int RenderVersion = 1;

/// The finished sound, as loud as all others of its kind. Throws when the recipe is wrong or makes only silence.
Wave Render(const Recipe& recipe, const Studio& studio);

}  // namespace qm
