#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/material/Palette.h"

// What the baker writes and the game reads. Reading throws on a damaged file.

namespace qm {

/// The pixels of one atlas page, premultiplied.
struct AtlasPixels {
    static constexpr int MaxSide = 4096;

    static AtlasPixels Read(const std::filesystem::path& file);
    void Write(const std::filesystem::path& file) const;

    /// The finished picture. Paintable art wears `palette`, or its unpainted colours.
    Bitmap Compose(const Palette* palette = nullptr) const;
    /// The part from `first` of `size` texels; what lies beyond the page is transparent.
    Bitmap Compose(const Palette* palette, Vec2Int first, Vec2Int size) const;

    /// For paintable art, the picture with every slot black.
    Bitmap Base;
    /// The index map of paintable art: R and B name a pixel's two slots, G and A say how much of each it shows.
    Bitmap Slots;
    std::optional<Palette> Unpainted;
};

/// Reads a page a band of rows at a time, from the bottom, so that its pixels never lie whole in main memory.
class AtlasRows {
public:
    /// Throws where the file is not an atlas page.
    explicit AtlasRows(const std::filesystem::path& file);
    AtlasRows(AtlasRows&&) noexcept;
    ~AtlasRows();

    Vec2Int Size() const;
    /// The next `count` rows, fewer at the top of the page, as pixels that many rows high. Throws where the file is
    /// damaged or cut short.
    AtlasPixels Next(int count);

private:
    struct Runs;

    std::unique_ptr<Runs> _base;
    /// For paintable art: the index map, which the file holds after the picture.
    std::unique_ptr<Runs> _slots;
    std::optional<Palette> _unpainted;
    Vec2Int _size{0, 0};
    int _row = 0;
};

/// Where a sprite lies on its page, and what its source said about it.
struct AtlasEntry {
    std::string Name;
    Vec2Int Position;
    Vec2Int PixelSize;
    Vec2 Size;
    Vec2 Pivot;
    SpriteBorder Border;
    float PixelsPerUnit = Sprite::DefaultPixelsPerUnit;
    /// A nine-slice picture with nothing in its middle, which need not be drawn.
    bool HasClearMiddle = false;
    /// The one opaque colour of a nine-slice picture's plain middle, which can be drawn without the texture.
    std::optional<Color32> SolidMiddle;
    /// Every pixel is opaque.
    bool IsOpaque = false;
};

struct AtlasPageInfo {
    /// Relative to the index.
    std::string File;
    Vec2Int Size;
    bool Repeats = false;
    bool IsPaintable = false;
    std::vector<AtlasEntry> Entries;
};

/// The text that lists pages and their sprites. Two indexes joined are an index.
namespace AtlasIndex {

inline constexpr std::string_view ResourcePath = "Sprites";
inline constexpr std::string_view Extension = ".atlas";

std::string Format(const std::vector<AtlasPageInfo>& pages);
std::vector<AtlasPageInfo> Parse(std::string_view text);

}  // namespace AtlasIndex
}  // namespace qm
