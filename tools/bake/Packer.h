#pragma once

#include <vector>

#include "bake/Rasterizer.h"
#include "engine/render/atlas/AtlasFile.h"

namespace qm {

struct PackedPage {
    AtlasPageInfo Info;
    AtlasPixels Pixels;
};

/// Lays the sprites out on pages. Plain ones share; one that repeats or is paintable gets a page of its own. Sprites
/// that are drawn together keep to one page, which grows past the usual size where they need it. Throws when they
/// cannot.
std::vector<PackedPage> Pack(const std::vector<BakedSprite>& sprites);

}  // namespace qm
