#include "bake/Packer.h"

#include <fmt/format.h>
#include <stb/stb_rect_pack.h>
#include <algorithm>

#include "core/Error.h"

namespace qm {
namespace {

/// Small, because a page is loaded whole for any one sprite on it.
constexpr int SharedPageSide = 1024;
/// How far a page of sprites that are drawn together may grow, so that they stay one draw call.
constexpr int TogetherPageSide = 2 * SharedPageSide;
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
std::vector<Placement> FillPage(std::span<const BakedSprite* const> sprites, Vec2Int side) {
    std::vector<stbrp_node> nodes(side.x);
    stbrp_context context;
    stbrp_init_target(&context, side.x, side.y, nodes.data(), side.x);

    std::vector<Placement> placements;
    for (const BakedSprite* sprite : sprites) {
        stbrp_rect rect{.w = CellSize(*sprite).x, .h = CellSize(*sprite).y};
        if (!stbrp_pack_rects(&context, &rect, 1)) break;
        placements.push_back({sprite, {rect.x, rect.y}});
    }
    return placements;
}

/// Families stay in order, so that what is used together tends to be loaded together.
void SortForPacking(SpriteList& sprites) {
    std::ranges::sort(sprites, {}, [](const BakedSprite* sprite) {
        return std::tuple(std::string_view(sprite->Recipe->Family), -sprite->Entry.PixelSize.y, sprite);
    });
}

void PackShared(SpriteList sprites, std::vector<PackedPage>& pages) {
    SortForPacking(sprites);
    for (std::span rest(sprites); !rest.empty();) {
        // A few sprites waste less on a narrow page.
        std::vector<Placement> placements = FillPage(rest, {SharedPageSide / 2, SharedPageSide});
        if (placements.size() < rest.size()) placements = FillPage(rest, Vec2Int(SharedPageSide));
        pages.push_back(Assemble(placements));
        rest = rest.subspan(placements.size());
    }
}

/// On the smallest page that holds them all, which is cut to what they cover.
void PackTogether(SpriteList sprites, std::vector<PackedPage>& pages) {
    SortForPacking(sprites);
    for (const Vec2Int side : {Vec2Int(SharedPageSide / 2, SharedPageSide), Vec2Int(SharedPageSide),
                               Vec2Int(SharedPageSide, TogetherPageSide), Vec2Int(TogetherPageSide)}) {
        if (std::vector<Placement> placements = FillPage(sprites, side); placements.size() == sprites.size()) {
            return pages.push_back(Assemble(placements));
        }
    }
    const BakedSprite& largest = *std::ranges::max(
        sprites, {}, [](const BakedSprite* sprite) { return std::max(CellSize(*sprite).x, CellSize(*sprite).y); });
    throw FormatError(
        fmt::format("{}: error: '{}' and the sprites drawn together with it do not fit on a page of {} "
                    "pixels; lower their scale or split them",
                    largest.Recipe->Origin, largest.Recipe->Name, TogetherPageSide));
}

}  // namespace

std::vector<PackedPage> Pack(const std::vector<BakedSprite>& sprites) {
    std::vector<PackedPage> pages;
    SpriteList plain;
    std::vector<SpriteList> together;

    for (const BakedSprite& sprite : sprites) {
        const SpriteRecipe& recipe = *sprite.Recipe;
        const bool isLarge = std::max(CellSize(sprite).x, CellSize(sprite).y) > SharedPageSide;
        if (recipe.Repeats) {
            const AtlasPageInfo info{{}, sprite.Entry.PixelSize, true, recipe.Unpainted.has_value(), {sprite.Entry}};
            pages.push_back({info, sprite.Pixels});
        } else if (recipe.IsDrawnTogether) {
            // Plain sheets of the folder share a page. A paintable one keeps its own, since each palette that it wears
            // copies the whole page.
            const auto group = std::ranges::find_if(together, [&](const SpriteList& list) {
                const SpriteRecipe& first = *list[0]->Recipe;
                return first.Unpainted == recipe.Unpainted && (!recipe.Unpainted || first.Family == recipe.Family);
            });
            (group == together.end() ? together.emplace_back() : *group).push_back(&sprite);
        } else if (isLarge || recipe.Unpainted) {
            pages.push_back(Assemble({{&sprite, {0, 0}}}));
        } else {
            plain.push_back(&sprite);
        }
    }
    PackShared(plain, pages);
    for (const SpriteList& group : together) PackTogether(group, pages);
    return pages;
}

}  // namespace qm
