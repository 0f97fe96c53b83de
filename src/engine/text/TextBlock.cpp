/*
 * Turns a string in a box into textured quads in stages, each cached and built on demand: the text
 * is shaped, the shape laid out in the box, the layout made into quads at one raster size, and the
 * quads batched into layers. A setter drops the first stage that its change touches and the ones
 * after it, so a new box keeps the shaping and a character effect keeps the quads. Link, caret and
 * tap queries read the layout alone and need no quads. Shaped characters, layout cells and effects
 * share one index, which ties the stages together.
 */
#include "engine/text/TextBlock.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/view/Screen.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/InlineSprites.h"

#include <unicode/uscript.h>

namespace qm {
namespace {

// In ems from the baseline.
constexpr float MiddleOfCapitals = 0.35f;
// In a space where y points up, so both edges lie below the baseline: at an em of 20 the line runs
// from 2 to 3.4 under it.
constexpr float UnderlineTop = -0.1f;
constexpr float UnderlineBottom = -0.17f;

constexpr float SmallestFontSize = 0.001f;

/// Kanji, kana and Hangul pack many strokes into one em: an outline as wide as round Latin letters take would fill the
/// gaps between their strokes, so theirs is half as wide. Kanji pack the most, closer than the thickening that brings a
/// light rounded face up to the weight of the others leaves open: outlined, as white letters on colour are, they take
/// it only as far as their gaps allow, since only the outline's ink showing between their strokes parts them.
constexpr float DenseScriptOutlineShare = 0.5f;

struct Strokes {
    float OutlineShare = 1;
    bool KeepsGaps = false;
};

// Characters that Unicode shares between scripts, such as digits and most punctuation, fall to the
// default and keep the full outline even inside Japanese text.
Strokes StrokesOf(char32_t codePoint, bool isOutlined) {
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(codePoint), &status)) {
        case USCRIPT_HAN: return {DenseScriptOutlineShare, isOutlined};
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL: return {DenseScriptOutlineShare, false};
        default: return {};
    }
}

Rect ScaledAbout(const Rect& rect, Vec2 centre, float scale) {
    return {centre + (rect.Min - centre) * scale, centre + (rect.Max - centre) * scale};
}

}  // namespace

bool TextBlock::SetText(std::string text) {
    if (text == _text) return false;
    // Effects are held by character index, so kept ones would land on other characters of the new
    // text.
    _text = std::move(text);
    _effects.clear();
    _shaped.reset();
    ForgetLayout();
    return true;
}

bool TextBlock::SetStyle(const TextStyle& style) {
    if (style == _style) return false;
    _style = style;
    // Keeps the size above 0, since the outline's width is divided by it; std::fmax also turns a
    // NaN into the smallest size.
    _style.Format.Size = std::fmax(style.Format.Size, SmallestFontSize);
    _shaped.reset();
    ForgetLayout();
    return true;
}

// The shaping is in ems and knows nothing of the box, so it stays.
void TextBlock::SetBox(const Rect& box) {
    if (box == _box) return;
    _box = box;
    ForgetLayout();
}

// Zeroing the raster size makes the next Layers() call rebuild the quads, which clears the old
// layers too.
void TextBlock::ForgetLayout() {
    _layout.reset();
    _rasterSize = 0;
}

const ShapedText& TextBlock::Shaped() const {
    if (!_shaped) {
        _shaped.emplace(_style.IsRich ? Markup::Parse(_text, _style.Format.Size) : Markup::Literal(_text), _style.Role);
    }
    return *_shaped;
}

const TextLayout& TextBlock::Layout() const {
    if (!_layout) _layout = TextLayout::Arrange(Shaped(), _style.Format, _box);
    return *_layout;
}

Vec2 TextBlock::PreferredSize(float width) const {
    return TextLayout::Measure(Shaped(), _style.Format, width);
}

std::string TextBlock::LinkAt(Vec2 point) const {
    const ShapedText& text = Shaped();
    for (size_t i = 0; i < text.Count(); ++i) {
        if (text[i].Link && Layout().Characters[i].Cell.Contains(point)) return text.Styled().Links[*text[i].Link];
    }
    return {};
}

// An offset inside a tag gives the caret of the next character. One past the last character finds
// index Count(), which is valid because the layout ends with an extra cell of no width.
Rect TextBlock::CaretAt(size_t offset) const {
    const auto& characters = Shaped().Styled().Characters;
    const auto next = std::ranges::lower_bound(characters, offset, {}, &StyledCharacter::Offset);
    const Rect& cell = Layout().Characters[next - characters.begin()].Cell;
    return {cell.Min, {cell.Min.x, cell.Max.y}};
}

size_t TextBlock::OffsetAt(Vec2 point) const {
    const ShapedText& text = Shaped();
    size_t offset = 0;
    std::pair nearest(Infinity, Infinity);
    for (size_t i = 0; i <= text.Count(); ++i) {
        const Rect& cell = Layout().Characters[i].Cell;
        // Pairs compare height first, so the nearest line wins and x decides only within it: with
        // left edges at 0, 10 and 20, a tap at 14 is 14, 4 and 6 away and goes before the second
        // character.
        const std::pair distance(std::abs(cell.Center().y - point.y), std::abs(cell.Min.x - point.x));
        // The end of the text is tested first, as it has no character to ask about. Marks inside a
        // cluster are passed over, so the caret never parts them from their letter.
        if (distance < nearest && (i == text.Count() || text.StartsCluster(i))) {
            nearest = distance;
            offset = i < text.Count() ? text[i].Offset : _text.size();
        }
    }
    return offset;
}

// Clearing the layers is enough to show the change, as effects are applied only when layers are
// built. New entries have scale 1 and no tint; an index out of range, negative ones included,
// throws from at().
TextBlock::CharacterEffect& TextBlock::EffectOf(int character) {
    _layers.clear();
    _effects.resize(Shaped().Count());
    return _effects.at(character);
}

void TextBlock::SetCharacterScale(int character, float scale) {
    EffectOf(character).Scale = scale;
}

void TextBlock::SetCharacterColor(int character, Color color) {
    EffectOf(character).Tint = color;
}

void TextBlock::ResetCharacters() {
    _effects.clear();
    _layers.clear();
}

std::span<const TextLayer> TextBlock::Layers(const DrawList& list, const Affine2& transform) const {
    // Screen pixels to one unit of the box: a transform.Y of length 2 in a view 10 units high on
    // 1080 pixels gives 216.
    const float pixelsPerUnit = glm::length(transform.Y) * Screen::Height() / list.View().Height();
    const int rasterSize = GlyphAtlas::RasterSizeFor(Layout().FontSize * pixelsPerUnit);
    if (rasterSize != _rasterSize) BuildQuads(rasterSize);
    // BuildLayers only appends, so it must start from an empty list.
    if (_layers.empty()) BuildLayers();
    return _layers;
}

void TextBlock::BuildLayers() const {
    for (const Quad& quad : _quads) {
        Rect area = quad.Area;
        std::optional<Color> tint = quad.Tint;
        if (quad.Character < _effects.size()) {
            const CharacterEffect& effect = _effects[quad.Character];
            // Letter, outline and underline of a character scale about the same cell centre and so
            // stay together.
            area = ScaledAbout(area, Layout().Characters[quad.Character].Cell.Center(), effect.Scale);
            if (quad.IsLetter && effect.Tint) tint = effect.Tint;
        }
        // Only neighbouring quads are merged, which keeps the back-to-front order. Differing tints
        // can share a layer, as the colour is in the vertices; a quad in the label's colour after
        // a tinted one starts a new layer.
        if (_layers.empty() || _layers.back().Texture != quad.Texture || _layers.back().TakesLabelColor != !tint) {
            _layers.push_back({quad.Texture, !tint});
        }
        _layers.back().Quads.AddRect(area, quad.Uv, tint.value_or(Colors::White).ToBytes());
    }
}

// Every outline goes first, so that none covers the letter before it.
void TextBlock::BuildQuads(int rasterSize) const {
    _rasterSize = rasterSize;
    _quads.clear();
    _layers.clear();
    // In ems, so the band shrinks with the text: a width of 2 at size 40 is 0.05 em, drawn 1 wide
    // where the layout shrinks to 20.
    if (const float outline = _style.Outline.Width / _style.Format.Size; outline > 0) {
        AddLetters(outline);
        AddUnderlines(outline);
        // Must run before the plain letters are added, as it recolours every quad so far. No
        // longer counted as letters, outlines ignore a character's colour but still follow its
        // scale.
        for (Quad& quad : _quads) {
            quad.Tint = _style.Outline.Tint;
            quad.IsLetter = false;
        }
    }
    AddLetters(0);
    AddUnderlines(0);
    AddSprites();
}

Rect TextBlock::DrawnBounds() const {
    const float size = _style.Format.Size;
    return size > 0 ? Bounds().Expanded(_style.Outline.Width * Layout().FontSize / size) : Bounds();
}

void TextBlock::AddLetters(float outlineInEms) const {
    const TextLayout& layout = Layout();
    for (const ShapedGlyph& glyph : Shaped().Glyphs()) {
        const StyledCharacter& character = Shaped()[glyph.Character];
        const int rasterSize =
            character.Scale == 1 ? _rasterSize : GlyphAtlas::RasterSizeFor(_rasterSize * character.Scale / 1.5f);
        // Asks whether the style has an outline, not whether this pass draws it, so that a letter
        // and its outline get the same KeepsGaps.
        const Strokes strokes = StrokesOf(character.CodePoint, _style.Outline.Width > 0);
        const GlyphAtlas::Entry entry = GlyphAtlas::Shared().Get(
            *glyph.Face, glyph.Id, rasterSize, outlineInEms * strokes.OutlineShare, strokes.KeepsGaps);
        if (!entry.Page) continue;
        const Vec2 pen = layout.Characters[glyph.Character].Pen + glyph.Offset * layout.FontSize;
        const float em = layout.FontSize * character.Scale;
        const Rect area{pen + entry.Area.Min * em, pen + entry.Area.Max * em};
        _quads.push_back({entry.Page, area, entry.Uv, glyph.Character, character.Tint, true});
    }
    for (const ShapedGlyph& glyph : Shaped().Hyphens()) {
        // The layout lists only the soft hyphens that a line breaks after; the others stay
        // invisible.
        if (std::ranges::find(layout.Hyphens, glyph.Character) == layout.Hyphens.end()) continue;
        const StyledCharacter& character = Shaped()[glyph.Character];
        const GlyphAtlas::Entry entry = GlyphAtlas::Shared().Get(*glyph.Face, glyph.Id, _rasterSize, outlineInEms);
        if (!entry.Page) continue;
        const Vec2 pen = layout.Characters[glyph.Character].Pen + glyph.Offset * layout.FontSize;
        const float em = layout.FontSize * character.Scale;
        _quads.push_back({entry.Page,
                          {pen + entry.Area.Min * em, pen + entry.Area.Max * em},
                          entry.Uv,
                          glyph.Character,
                          character.Tint,
                          true});
    }
}

void TextBlock::AddUnderlines(float outlineInEms) const {
    for (size_t i = 0; i < Shaped().Count(); ++i) {
        const StyledCharacter& character = Shaped()[i];
        if (!character.Underlined) continue;
        const auto& [pen, cell] = Layout().Characters[i];
        const float em = Layout().FontSize * character.Scale;
        // Each character draws its own piece, and the pieces meet because a cell ends where the
        // next pen starts. A written hyphen widens its cell, so the line runs under it too.
        const Rect line{pen + Vec2(0, UnderlineBottom * em), pen + Vec2(cell.Width(), UnderlineTop * em)};
        _quads.push_back({nullptr, line.Expanded(outlineInEms * em), {}, i, character.Tint, true});
    }
}

void TextBlock::AddSprites() const {
    for (size_t i = 0; i < Shaped().Count(); ++i) {
        const StyledCharacter& character = Shaped()[i];
        if (!character.Sprite) continue;
        const std::string& name = Shaped().Styled().Sprites[*character.Sprite];
        const SpriteRef sprite = FindInlineSprite(name);
        if (!sprite) {
            Log::Warning("[Text] No sprite is named {}", name);
            // The sprite's room on the line stays empty.
            continue;
        }
        const auto& [pen, cell] = Layout().Characters[i];
        const float em = Layout().FontSize * character.Scale;
        // The longer side fills the square and the proportions hold: at an em of 20, a 64 by 32
        // sprite becomes 22 by 11.
        const Vec2 size = sprite->Size * (ShapedText::SpriteSide * em / std::max(sprite->Size.x, sprite->Size.y));
        const Rect area = Rect::FromCenter({cell.Center().x, pen.y + MiddleOfCapitals * em}, size);
        // White counts as a tint, so the label's colour does not dye the sprite; IsLetter stays
        // false, so SetCharacterColor does not either.
        _quads.push_back({sprite->Texture, area, sprite->Uv, i, Colors::White});
    }
}

}  // namespace qm
