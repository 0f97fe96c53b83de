#pragma once

#include "core/Enum.h"
#include "core/Math.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Font;

/// A glyph as the shaper placed it. Lengths are in ems.
struct ShapedGlyph {
    const Font* Face = nullptr;
    uint32_t Id = 0;
    /// Index of the first character of the cluster that it belongs to.
    size_t Character = 0;
    Vec2 Offset{};
    float Advance = 0.0f;
};

/// How much of each pixel a glyph covers, bottom row first.
struct GlyphBitmap {
    Vec2Int Size{};
    /// The bottom-left corner, seen from the pen.
    Vec2Int Origin{};
    std::vector<uint8_t> Coverage;

    /// The same shape grown by `radius` pixels in every direction, which rounds its corners.
    GlyphBitmap Grown(float radius) const;
};

/// What a text is for, where a script draws the two differently: Thai reads its body in a looped face, and takes a
/// loopless one for headings and buttons.
QM_ENUM(FontRole, Body, Display);

/// One face of a font file.
class Font {
public:
    /// Null, with a logged error, when the file is not a scalable font. Its strokes are drawn `thickening` ems wider.
    static std::unique_ptr<Font> Open(const std::string& path, int faceIndex, float thickening = 0);

    /// The first of the game's fonts that can draw the character in a text of the language, such as "ja" or "zh-TW",
    /// and for the role, else the main font; null when none is installed. Each is opened when a text first needs it.
    static const Font* For(char32_t codePoint, std::string_view languageCode = {}, FontRole role = FontRole::Body);

    ~Font();

    bool Covers(char32_t codePoint) const;
    /// Appends the glyphs of `count` characters of `text`, from `first`.
    void Shape(std::u32string_view text, size_t first, size_t count, std::vector<ShapedGlyph>& glyphs) const;
    /// With the thickening that it was opened with; where `keepsGaps`, only as far as the gaps between its strokes
    /// leave room, so that none closes.
    GlyphBitmap Rasterize(uint32_t glyph, int pixelsPerEm, bool keepsGaps = false) const;
    std::string Family() const;

private:
    struct Native;
    explicit Font(std::unique_ptr<Native> native);
    /// `thickening` in 64ths of a pixel.
    GlyphBitmap RasterizeThickened(uint32_t glyph, int pixelsPerEm, long thickening) const;

    std::unique_ptr<Native> _native;
};

}  // namespace qm
