#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "core/Math.h"
#include "engine/render/image/Texture.h"

namespace qm {

class Font;
struct GlyphBitmap;

/// Glyphs and their outlines, rasterised when first drawn and packed into pages. They are plain coverage, so a text
/// costs no more to draw than any sprite.
class GlyphAtlas {
public:
    struct Entry {
        /// None for a glyph without ink.
        TextureRef Page;
        Rect Uv;
        /// In ems, from the pen.
        Rect Area;
    };

    static GlyphAtlas& Shared();

    /// The size at which to rasterise a text that is `pixelsPerEm` high on screen. It is up to twice that, which keeps
    /// the text sharp wherever it falls between pixels, and comes in steps, so that many sizes share their glyphs.
    static int RasterSizeFor(float pixelsPerEm);

    /// The glyph, grown by `outlineInEms`, thickened as its font is; where `keepsGaps`, only as far as its strokes
    /// leave room.
    Entry Get(const Font& font, uint32_t glyph, int rasterSize, float outlineInEms, bool keepsGaps = false);

private:
    Entry Pack(const GlyphBitmap& bitmap, int rasterSize);
    void StartPage();

    std::map<std::tuple<const Font*, uint32_t, int, int, bool>, Entry> _entries;
    std::shared_ptr<AlphaTexture> _page;
    int _pageCount = 0;
    Vec2Int _cursor{0, 0};
    int _rowHeight = 0;
};

}  // namespace qm
