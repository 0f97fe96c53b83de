#include "bake/Packer.h"

#include <stb/stb_rect_pack.h>
#include <algorithm>

namespace qm {
namespace {

/// Small, because a page is loaded whole for any one sprite on it.
constexpr int SharedPageSide = 1024;
/// Cells lie on this grid and repeat their edges outwards by half of it, so three mipmap levels never mix neighbours.
constexpr int Grid = 8;
constexpr int Padding = Grid / 2;

using SpriteList = std::vector<const BakedSprite*>;

struct Placement {
    const BakedSprite* Sprite;
    Vec2Int Corner;
};

Vec2Int CellSize(const BakedSprite& sprite) {
    return (sprite.Entry.PixelSize + 2 * Padding + Grid - 1) / Grid * Grid;
}

void CopyIntoCell(const Bitmap& source, Bitmap& page, Vec2Int corner, Vec2Int cell) {
    for (int y = 0; y < cell.y; ++y) {
        const int row = std::clamp(y - Padding, 0, source.Height() - 1);
        for (int x = 0; x < cell.x; ++x) {
            page.At(corner.x + x, corner.y + y) = source.At(std::clamp(x - Padding, 0, source.Width() - 1), row);
        }
    }
}

PackedPage Assemble(const std::vector<Placement>& placements) {
    PackedPage page;
    Vec2Int& size = page.Info.Size;
    for (const auto& [sprite, corner] : placements) size = glm::max(size, corner + CellSize(*sprite));

    page.Pixels.Unpainted = placements.front().Sprite->Pixels.Unpainted;
    page.Info.IsPaintable = page.Pixels.Unpainted.has_value();
    page.Pixels.Base = Bitmap(size.x, size.y);
    if (page.Info.IsPaintable) page.Pixels.Slots = Bitmap(size.x, size.y);

    for (const auto& [sprite, corner] : placements) {
        CopyIntoCell(sprite->Pixels.Base, page.Pixels.Base, corner, CellSize(*sprite));
        if (page.Info.IsPaintable) CopyIntoCell(sprite->Pixels.Slots, page.Pixels.Slots, corner, CellSize(*sprite));
        page.Info.Entries.emplace_back(sprite->Entry).Position = corner + Padding;
    }
    return page;
}

/// Places sprites from the front of the list on one page until one does not fit.
std::vector<Placement> FillPage(std::span<const BakedSprite* const> sprites, int width) {
    std::vector<stbrp_node> nodes(width);
    stbrp_context context;
    stbrp_init_target(&context, width, SharedPageSide, nodes.data(), width);

    std::vector<Placement> placements;
    for (const BakedSprite* sprite : sprites) {
        stbrp_rect rect{.w = CellSize(*sprite).x, .h = CellSize(*sprite).y};
        if (!stbrp_pack_rects(&context, &rect, 1)) break;
        placements.push_back({sprite, {rect.x, rect.y}});
    }
    return placements;
}

/// Families stay in order, so that what is used together tends to be loaded together.
void PackShared(SpriteList sprites, std::vector<PackedPage>& pages) {
    std::ranges::sort(sprites, {}, [](const BakedSprite* sprite) {
        return std::tuple(std::string_view(sprite->Recipe->Family), -sprite->Entry.PixelSize.y, sprite);
    });
    for (std::span rest(sprites); !rest.empty();) {
        // A few sprites waste less on a narrow page.
        std::vector<Placement> placements = FillPage(rest, SharedPageSide / 2);
        if (placements.size() < rest.size()) placements = FillPage(rest, SharedPageSide);
        pages.push_back(Assemble(placements));
        rest = rest.subspan(placements.size());
    }
}

}  // namespace

std::vector<PackedPage> Pack(const std::vector<BakedSprite>& sprites) {
    std::vector<PackedPage> pages;
    SpriteList plain;
    std::vector<SpriteList> paintedTogether;

    for (const BakedSprite& sprite : sprites) {
        const SpriteRecipe& recipe = *sprite.Recipe;
        const bool isLarge = std::max(CellSize(sprite).x, CellSize(sprite).y) > SharedPageSide;
        if (recipe.Repeats) {
            const AtlasPageInfo info{{}, sprite.Entry.PixelSize, true, recipe.Unpainted.has_value(), {sprite.Entry}};
            pages.push_back({info, sprite.Pixels});
        } else if (isLarge || (recipe.Unpainted && !recipe.IsPaintedWithFamily)) {
            pages.push_back(Assemble({{&sprite, {0, 0}}}));
        } else if (recipe.Unpainted) {
            const auto group = std::ranges::find_if(paintedTogether, [&](const SpriteList& list) {
                return list[0]->Recipe->Family == recipe.Family && list[0]->Recipe->Unpainted == recipe.Unpainted;
            });
            (group == paintedTogether.end() ? paintedTogether.emplace_back() : *group).push_back(&sprite);
        } else {
            plain.push_back(&sprite);
        }
    }
    PackShared(plain, pages);
    for (const SpriteList& group : paintedTogether) PackShared(group, pages);
    return pages;
}

}  // namespace qm
