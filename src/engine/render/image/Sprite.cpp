/*
 * Builds one map of all baked sprites from the atlas indexes and answers lookups by path or folder
 * from it. The map is made inside `Resources::Cached`; each page becomes one texture that its
 * sprites share. Sprites can also be made round a whole texture, and any sprite can give its
 * bounds or its pixels.
 */
#include "engine/render/image/Sprite.h"

#include <map>

#include "core/Error.h"
#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/render/atlas/AtlasFile.h"
#include "engine/render/atlas/AtlasPage.h"

namespace qm {
namespace {

using SpritesByPath = std::map<std::string, SpriteRef, std::less<>>;

void AddPage(const AtlasPageInfo& page, const std::filesystem::path& folder, SpritesByPath& sprites) {
    const auto texture = std::make_shared<AtlasPage>(folder / page.File, page.Size, page.Repeats, page.IsPaintable);
    const Vec2 pageSize = page.Size;
    for (const AtlasEntry& entry : page.Entries) {
        // An entry at (256, 0) of 128 by 64 pixels on a 1024 by 512 page gets the corners (0.25,
        // 0) and (0.375, 0.125).
        const Rect uv{Vec2(entry.Position) / pageSize, Vec2(entry.Position + entry.PixelSize) / pageSize};
        // These arguments fill the members of `Sprite` in the order they are declared, so the two
        // must change together. A later entry of the same name replaces the earlier one.
        sprites[entry.Name] =
            std::make_shared<Sprite>(entry.Name, texture, uv, entry.Size, entry.Pivot, entry.Border,
                                     entry.PixelsPerUnit, entry.HasClearMiddle, entry.SolidMiddle, entry.IsOpaque);
    }
}

const SpritesByPath& BakedSprites() {
    static const SpritesByPath None;
    const auto baked = Resources::Cached<const SpritesByPath>("", [] {
        auto sprites = std::make_shared<SpritesByPath>();
        for (const std::string& index : Resources::List("", AtlasIndex::Extension)) {
            const std::filesystem::path file = *Resources::Find(index, AtlasIndex::Extension);
            // A damaged index loses its own sprites, and no others.
            try {
                const std::string text = Resources::Read(index, AtlasIndex::Extension).value_or("");
                for (const AtlasPageInfo& page : AtlasIndex::Parse(text)) AddPage(page, file.parent_path(), *sprites);
            } catch (const Error& error) {
                Log::Error("Cannot read the sprite index {}: {}", file.string(), error.what());
            }
        }
        return sprites;
    });
    return baked ? *baked : None;
}

}  // namespace

SpriteRef Sprite::Load(std::string_view path) {
    const SpritesByPath& sprites = BakedSprites();
    const auto found = sprites.find(path);
    return found == sprites.end() ? nullptr : found->second;
}

std::vector<SpriteRef> Sprite::LoadAll(std::string_view folder) {
    // The closing slash keeps "UI/Icons" from matching "UI/IconsLarge/Star". An empty folder gives
    // an empty prefix, which matches every sprite.
    const std::string prefix = std::string(folder) + (folder.empty() || folder.ends_with('/') ? "" : "/");
    const SpritesByPath& sprites = BakedSprites();
    std::vector<SpriteRef> found;
    // The map is sorted, so paths that share a prefix lie side by side and the walk can stop at
    // the first that differs.
    for (auto next = sprites.lower_bound(prefix); next != sprites.end() && next->first.starts_with(prefix); ++next) {
        found.push_back(next->second);
    }
    return found;
}

SpriteRef Sprite::FromTexture(TextureRef texture, Vec2 pivot) {
    if (!texture) return nullptr;
    // Read before the texture is moved into the sprite below.
    const Vec2 size = texture->Size();
    return std::make_shared<Sprite>(Sprite{.Texture = std::move(texture), .Size = size, .Pivot = pivot});
}

Rect Sprite::Bounds() const {
    const Vec2 size = Size / PixelsPerUnit;
    // 200 by 100 units at 100 a unit, with a central pivot, span (-1, -0.5) to (1, 0.5).
    return Rect::FromSize(-Pivot * size, size);
}

Bitmap Sprite::ReadPixels() const {
    const Vec2 textureSize = Texture->Size();
    // Rounding undoes the small error of having divided by the page size, where cutting off could
    // land one pixel short.
    const Vec2Int corner = glm::round(Uv.Min * textureSize);
    const Vec2Int size = glm::round(Uv.Size() * textureSize);
    return Texture->ReadPixels().Crop(corner.x, corner.y, size.x, size.y);
}

}  // namespace qm
