/*
 * Keeps rasterised glyphs in shared texture pages and tells where each one lies. Get looks an
 * entry up by everything that changes its pixels; on a miss the Font draws the glyph, Grown adds
 * the outline and Pack places it. Pack fills a page in rows from left to right, and StartPage
 * begins another when the height runs out.
 */
#include "engine/text/GlyphAtlas.h"

#include "core/ProcessState.h"
#include "engine/text/Font.h"

namespace qm {
namespace {

constexpr int PageSide = 1024;
constexpr int MostPages = 8;
constexpr int Padding = 1;
constexpr float SmallestRaster = 16;
constexpr float LargestRaster = 256;
constexpr float OutlineStepsPerPixel = 2;

ProcessState<GlyphAtlas> Atlas;

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    return *Atlas;
}

int GlyphAtlas::RasterSizeFor(float pixelsPerEm) {
    const float wanted = std::fmin(std::fmax(2 * pixelsPerEm, SmallestRaster), LargestRaster);
    // Rounds down to a power of the square root of two: 20 pixels per em asks for 40 and gets 32,
    // 24 asks for 48 and gets 45.
    return RoundHalfAway(std::exp2(std::floor(2 * std::log2(wanted)) / 2));
}

GlyphAtlas::Entry GlyphAtlas::Get(const Font& font, uint32_t glyph, int rasterSize, float outlineInEms,
                                  bool keepsGaps) {
    // Half-pixel steps let nearly equal outlines share an entry: 0.05 ems at size 64 gives 6.4, so
    // 6 steps or 3 pixels.
    const int outlineSteps = RoundHalfAway(Clamp(outlineInEms, 0, 0.5f) * rasterSize * OutlineStepsPerPixel);
    const std::tuple key(&font, glyph, rasterSize, outlineSteps, keepsGaps);
    if (const auto known = _entries.find(key); known != _entries.end()) return known->second;

    GlyphBitmap bitmap = font.Rasterize(glyph, rasterSize, keepsGaps);
    if (outlineSteps > 0) bitmap = bitmap.Grown(outlineSteps / OutlineStepsPerPixel);
    const Entry entry = Pack(bitmap, rasterSize);
    // Added only after Pack, which may clear the map. Empty entries are kept too, so a blank glyph
    // is not rasterised again.
    _entries.emplace(key, entry);
    return entry;
}

GlyphAtlas::Entry GlyphAtlas::Pack(const GlyphBitmap& bitmap, int rasterSize) {
    const Vec2Int cell = bitmap.Size + 2 * Padding;
    if (bitmap.Coverage.empty() || cell.x > PageSide || cell.y > PageSide) return {};
    // The row must wrap before the height is checked, since wrapping moves the cursor down.
    if (_cursor.x + cell.x > PageSide) _cursor = {0, _cursor.y + std::exchange(_rowHeight, 0)};
    if (!_page || _cursor.y + cell.y > PageSide) StartPage();

    _page->Write(_cursor + Padding, bitmap.Size, bitmap.Coverage);
    // The quad reaches halfway into the padding, where filtering has faded the glyph's edge out.
    const Rect texels = Rect::FromSize(_cursor + Padding, bitmap.Size).Expanded(0.5f);
    const Rect pixels = Rect::FromSize(bitmap.Origin, bitmap.Size).Expanded(0.5f);
    _cursor.x += cell.x;
    _rowHeight = std::max(_rowHeight, cell.y);
    const auto scaled = [](const Rect& rect, float divisor) { return Rect{rect.Min / divisor, rect.Max / divisor}; };
    return {_page, scaled(texels, PageSide), scaled(pixels, rasterSize)};
}

void GlyphAtlas::StartPage() {
    // Forgotten pages live on for as long as a label draws from them.
    if (++_pageCount > MostPages) {
        // The ninth page forgets the glyphs of all eight before it, and they are rasterised anew
        // when next asked for.
        _entries.clear();
        _pageCount = 1;
    }
    _page = std::make_shared<AlphaTexture>(Vec2Int(PageSide));
    _cursor = {0, 0};
    _rowHeight = 0;
}

}  // namespace qm
