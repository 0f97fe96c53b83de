#include "engine/text/Font.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace qm {

struct Font::Native {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    hb_font_t* Shaper = nullptr;
    float Thickening = 0;

    ~Native() {
        hb_font_destroy(Shaper);
        FT_Done_FreeType(Library);
    }
};

namespace {

/// A place in the fallback order. A font named for some scripts is not asked for the letters of another, which it
/// may well hold, but drawn to suit its own; one named for a language serves only texts in that language, which is
/// how one Han character takes the Japanese, Simplified or Traditional form that its reader expects.
struct Fallback {
    const char* Family;
    /// None, when the first is common.
    std::array<UScriptCode, 3> OnlyScripts{};
    std::string_view OnlyLanguage = {};
    /// A language's face for Han and its punctuation leaves the Korean letters in a player's name to the Korean face.
    bool LeavesHangul = false;
    /// In ems: what it takes to look as bold as the main font.
    float Thickening = 0;
    /// A face for one role only; none serves both.
    std::optional<FontRole> OnlyRole = {};
    bool WasOpened = false;
    std::unique_ptr<Font> Face = nullptr;

    bool Serves(char32_t codePoint, std::string_view languageCode, FontRole role) const {
        if (!OnlyLanguage.empty() && OnlyLanguage != languageCode) return false;
        if (OnlyRole && *OnlyRole != role) return false;
        UErrorCode status = U_ZERO_ERROR;
        if (LeavesHangul && uscript_getScript(static_cast<UChar32>(codePoint), &status) == USCRIPT_HANGUL) return false;
        return OnlyScripts.front() == USCRIPT_COMMON || std::ranges::any_of(OnlyScripts, [&](UScriptCode script) {
                   return script != USCRIPT_COMMON && uscript_hasScript(static_cast<UChar32>(codePoint), script);
               });
    }
};

constexpr std::array Japanese = {USCRIPT_HAN, USCRIPT_HIRAGANA, USCRIPT_KATAKANA};

struct Fallbacks {
    // Every script has a rounded face where one is installed, and a plainer one behind it. Emoji, which players put
    // in names, come last and in the label's colour, like any other letter.
    std::array<Fallback, 13> Order{{{"Quicksand"},
                                    {"MotoyaLMaru", Japanese, "ja", false, 0.045f},
                                    {"Noto Sans CJK JP", {}, "ja", true},
                                    {"Noto Sans CJK SC", {}, "zh-CN", true},
                                    {"Noto Sans CJK TC", {}, "zh-TW", true},
                                    {"NanumSquareRound", {USCRIPT_HANGUL, USCRIPT_CYRILLIC}, {}, false, 0.024f},
                                    {"Noto Sans"},
                                    {"Waree", {USCRIPT_THAI}, {}, false, 0.0f, FontRole::Body},
                                    {"Sawasdee", {USCRIPT_THAI}, {}, false, 0.04f, FontRole::Display},
                                    {"Noto Sans CJK JP"},
                                    {"Noto Sans Symbols"},
                                    {"Noto Sans Symbols2"},
                                    {"Symbola", {}, {}, false, 0.03f}}};
};

ProcessState<Fallbacks> Installed;

/// The installed upright face of the family that is nearest to bold.
std::unique_ptr<Font> OpenFamily(const char* family, float thickening) {
    FcPattern* pattern =
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_SLANT, FcTypeInteger, FC_SLANT_ROMAN, nullptr);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, wanted);
    const ScopeGuard release([&] {
        FcFontSetDestroy(found);
        FcObjectSetDestroy(wanted);
        FcPatternDestroy(pattern);
    });
    if (!found || found->nfont == 0) {
        Log::Warning("[Font] {} is not installed", family);
        return nullptr;
    }
    const auto number = [](FcPattern* face, const char* property) {
        int value = 0;
        FcPatternGetInteger(face, property, 0, &value);
        return value;
    };
    FcPattern* best =
        std::ranges::min(std::span(found->fonts, static_cast<size_t>(found->nfont)), {},
                         [&](FcPattern* face) { return std::abs(number(face, FC_WEIGHT) - FC_WEIGHT_BOLD); });
    FcChar8* file = nullptr;
    FcPatternGetString(best, FC_FILE, 0, &file);
    return file ? Font::Open(reinterpret_cast<const char*>(file), number(best, FC_INDEX), thickening) : nullptr;
}

const Font* FaceOf(Fallback& fallback) {
    if (!std::exchange(fallback.WasOpened, true)) {
        fallback.Face = OpenFamily(fallback.Family, fallback.Thickening);
    }
    return fallback.Face.get();
}

size_t PixelIndex(const GlyphBitmap& bitmap, int x, int y) {
    return static_cast<size_t>(y * bitmap.Size.x + x);
}

int CoverageAt(const GlyphBitmap& bitmap, int x, int y) {
    const bool inside = x >= 0 && y >= 0 && x < bitmap.Size.x && y < bitmap.Size.y;
    return inside ? bitmap.Coverage[PixelIndex(bitmap, x, y)] : 0;
}

bool IsInterior(const GlyphBitmap& bitmap, int x, int y) {
    return std::min({CoverageAt(bitmap, x, y), CoverageAt(bitmap, x - 1, y), CoverageAt(bitmap, x + 1, y),
                     CoverageAt(bitmap, x, y - 1), CoverageAt(bitmap, x, y + 1)}) == 255;
}

GlyphBitmap BlankBitmap(Vec2Int size, Vec2Int origin) {
    return {size, origin, std::vector<uint8_t>(static_cast<size_t>(size.x * size.y))};
}

/// The gap between two strokes that thickening leaves open, in ems, and on screen at least a pixel: a glyph is
/// rasterised at up to twice its size there.
constexpr float KeptGapEms = 0.04f;
constexpr float KeptGapPixels = 2;

/// Where, from each pixel of a frame, the nearest pixel of `plain`'s ink is: an offset, in pixels, measured in two
/// sweeps that each carry the neighbours' answers on. Far off where there is none.
class NearestInk {
public:
    NearestInk(const GlyphBitmap& plain, Vec2Int frameOrigin, Vec2Int frameSize)
        : _size(frameSize),
          _stride(frameSize.x + 2),
          _offsets(static_cast<size_t>(_stride * (frameSize.y + 2)), Vec2Int(FarOff)) {
        const Vec2Int shift = frameOrigin - plain.Origin;
        for (int y = 0; y < _size.y; ++y) {
            for (int x = 0; x < _size.x; ++x) {
                if (CoverageAt(plain, x + shift.x, y + shift.y) >= 128) _offsets[Index({x, y})] = {0, 0};
            }
        }
        Sweep(1);
        Sweep(-1);
    }

    /// The offset from a pixel of the frame.
    Vec2Int At(Vec2Int pixel) const { return _offsets[Index(pixel)]; }

    /// The distance from `from` to the first pixel of ink straight on `away` from it, if one lies within `most`.
    float Ahead(Vec2 from, Vec2 away, float most) const {
        // No ink lies nearer a point than its nearest, so the way can be taken in strides as long as that.
        for (float travelled = 0.5f; travelled <= most;) {
            const Vec2 point = from + away * travelled + 0.5f;
            if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(_size.x) ||
                point.y >= static_cast<float>(_size.y)) {
                break;
            }
            const Vec2Int offset = At({static_cast<int>(point.x), static_cast<int>(point.y)});
            if (offset == Vec2Int(0)) return travelled;
            if (offset.x == FarOff) break;
            travelled += std::max(std::sqrt(static_cast<float>(SquaredLength(offset))) - 1, 0.5f);
        }
        return Infinity;
    }

private:
    /// Far enough that no offset through it is ever the nearest, near enough that its square fits.
    static constexpr int FarOff = 1 << 12;

    /// The frame has a border of pixels that keep no ink, so that every pixel has its eight neighbours.
    size_t Index(Vec2Int pixel) const { return static_cast<size_t>((pixel.y + 1) * _stride + pixel.x + 1); }

    static int SquaredLength(Vec2Int offset) { return offset.x * offset.x + offset.y * offset.y; }

    /// Row by row in `direction`, taking each pixel's answer from the row before and then along the row both ways.
    void Sweep(int direction) {
        const int dy = direction;
        for (int row = 0; row < _size.y; ++row) {
            const int y = direction > 0 ? row : _size.y - 1 - row;
            Vec2Int* line = &_offsets[Index({0, y})];
            const Vec2Int* before = &_offsets[Index({0, y - dy})];
            // `toward` leads from the pixel to the neighbour whose answer it is offered.
            const auto offer = [](Vec2Int& offset, const Vec2Int& from, Vec2Int toward) {
                const Vec2Int through = from + toward;
                if (SquaredLength(through) < SquaredLength(offset)) offset = through;
            };
            for (int x = 0; x < _size.x; ++x) {
                for (const int dx : {-1, 0, 1}) offer(line[x], before[x + dx], {dx, -dy});
            }
            for (int x = 1; x < _size.x; ++x) offer(line[x], line[x - 1], {-1, 0});
            for (int x = _size.x - 2; x >= 0; --x) offer(line[x], line[x + 1], {1, 0});
        }
    }

    Vec2Int _size;
    int _stride;
    std::vector<Vec2Int> _offsets;
};

/// `thick` where the strokes of `plain` have room for it, else as much of it as leaves `keptGap` pixels open between
/// them: a gap narrower than that keeps what it had. `reach` is how far the thickening grows each edge, in pixels.
GlyphBitmap ThickenedKeepingGaps(const GlyphBitmap& plain, const GlyphBitmap& thick, float reach, float keptGap) {
    if (plain.Coverage.empty()) return thick;
    GlyphBitmap kept = thick;
    const NearestInk nearest(plain, thick.Origin, thick.Size);
    const Vec2Int shift = thick.Origin - plain.Origin;
    for (int y = 0; y < thick.Size.y; ++y) {
        for (int x = 0; x < thick.Size.x; ++x) {
            uint8_t& pixel = kept.Coverage[PixelIndex(kept, x, y)];
            const int own = CoverageAt(plain, x + shift.x, y + shift.y);
            if (pixel <= own) continue;
            const Vec2 behind = Vec2(nearest.At({x, y}));
            const float distance = glm::length(behind);
            if (distance == 0 || distance > reach + 2) continue;
            // Across the gap, from the edge of the stroke beside it to that of the stroke facing it.
            const Vec2 away = -behind / distance;
            const float gap = distance + nearest.Ahead(Vec2(x, y), away, 2 * reach + keptGap + 1) - 1;
            const float room = Clamp((gap - keptGap) / 2, 0, reach);
            const float allowed = Clamp(room - distance + 1, 0, 1) * 255;
            pixel = static_cast<uint8_t>(std::max<float>(own, std::min<float>(pixel, allowed)));
        }
    }
    return kept;
}

}  // namespace

// Stamping a disc on every edge pixel cannot leave the holes that stroking the contours does where they run close.
GlyphBitmap GlyphBitmap::Grown(float radius) const {
    if (Coverage.empty()) {
        return {};
    }
    const int reach = static_cast<int>(std::ceil(radius));
    GlyphBitmap grown = BlankBitmap(Size + 2 * reach, Origin - reach);
    std::vector<int> disc;
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            disc.push_back(static_cast<int>((radius - glm::length(Vec2(x, y))) * 255.0f));
        }
    }
    for (int y = 0; y < Size.y; ++y) {
        for (int x = 0; x < Size.x; ++x) {
            const int coverage = CoverageAt(*this, x, y);
            if (IsInterior(*this, x, y)) {
                grown.Coverage[PixelIndex(grown, x + reach, y + reach)] = 255;
            } else if (coverage > 0) {
                auto depth = disc.begin();
                for (int row = 0; row <= 2 * reach; ++row) {
                    for (uint8_t& pixel : std::span(&grown.Coverage[PixelIndex(grown, x, y + row)],
                                                    static_cast<size_t>(2 * reach + 1))) {
                        pixel = static_cast<uint8_t>(std::clamp<int>(*depth++ + coverage, pixel, 255));
                    }
                }
            }
        }
    }
    return grown;
}

Font::Font(std::unique_ptr<Native> native) : _native(std::move(native)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::string& path, int faceIndex, float thickening) {
    auto native = std::make_unique<Native>();
    native->Thickening = thickening;
    if (FT_Init_FreeType(&native->Library) != 0 ||
        FT_New_Face(native->Library, path.c_str(), faceIndex, &native->Face) != 0 || !FT_IS_SCALABLE(native->Face)) {
        Log::Error("[Font] {} is not a usable font", path);
        return nullptr;
    }
    hb_blob_t* file = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(file, static_cast<unsigned>(faceIndex));
    native->Shaper = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(file);
    return std::unique_ptr<Font>(new Font(std::move(native)));
}

const Font* Font::For(char32_t codePoint, std::string_view languageCode, FontRole role) {
    for (Fallback& fallback : Installed->Order) {
        if (!fallback.Serves(codePoint, languageCode, role)) continue;
        if (const Font* face = FaceOf(fallback); face && face->Covers(codePoint)) {
            return face;
        }
    }
    return FaceOf(Installed->Order.front());
}

std::string Font::Family() const {
    return _native->Face->family_name ? _native->Face->family_name : "";
}

// Some fonts map characters to glyphs that were never drawn.
bool Font::Covers(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    hb_glyph_extents_t ink{};
    return hb_font_get_nominal_glyph(_native->Shaper, codePoint, &glyph) &&
           (u_isUWhiteSpace(static_cast<UChar32>(codePoint)) ||
            (hb_font_get_glyph_extents(_native->Shaper, glyph, &ink) && ink.width != 0));
}

void Font::Shape(std::u32string_view text, size_t first, size_t count, std::vector<ShapedGlyph>& glyphs) const {
    // Without ligatures every letter can be coloured, popped and reached by the caret on its own.
    static constexpr hb_feature_t NoLigatures{HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START,
                                              HB_FEATURE_GLOBAL_END};
    hb_buffer_t* buffer = hb_buffer_create();
    const ScopeGuard release([&] { hb_buffer_destroy(buffer); });
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(first), static_cast<int>(count));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_native->Shaper, buffer, &NoLigatures, 1);

    const auto unitsPerEm = static_cast<float>(_native->Face->units_per_EM);
    unsigned length = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned i = 0; i < length; ++i) {
        glyphs.push_back({this, infos[i].codepoint, infos[i].cluster,
                          Vec2(positions[i].x_offset, positions[i].y_offset) / unitsPerEm,
                          static_cast<float>(positions[i].x_advance) / unitsPerEm});
    }
}

GlyphBitmap Font::Rasterize(uint32_t glyph, int pixelsPerEm, bool keepsGaps) const {
    const float reach = _native->Thickening * static_cast<float>(pixelsPerEm) / 2;
    GlyphBitmap thick = RasterizeThickened(glyph, pixelsPerEm, std::lround(2 * reach * 64));
    if (!keepsGaps || reach <= 0) return thick;
    const float keptGap = std::max(KeptGapEms * static_cast<float>(pixelsPerEm), KeptGapPixels);
    return ThickenedKeepingGaps(RasterizeThickened(glyph, pixelsPerEm, 0), thick, reach, keptGap);
}

GlyphBitmap Font::RasterizeThickened(uint32_t glyph, int pixelsPerEm, long thickening) const {
    FT_Face face = _native->Face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return {};
    }
    FT_Outline_Embolden(&face->glyph->outline, thickening);
    FT_Outline_Translate(&face->glyph->outline, -thickening / 2, -thickening / 2);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& source = face->glyph->bitmap;
    const Vec2Int size(source.width, source.rows);
    GlyphBitmap bitmap = BlankBitmap(size, {face->glyph->bitmap_left, face->glyph->bitmap_top - size.y});
    for (int row = 0; row < size.y; ++row) {
        std::copy_n(source.buffer + row * source.pitch, size.x,
                    bitmap.Coverage.data() + PixelIndex(bitmap, 0, size.y - 1 - row));
    }
    return bitmap;
}

}  // namespace qm
