#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/image/Texture.h"
#include "engine/text/ShapedText.h"
#include "engine/text/TextLayout.h"

namespace qm {

class DrawList;
struct Affine2;

/// A round band behind the letters.
struct TextOutline {
    /// At the full font size; it shrinks with the text.
    float Width = 0;
    Color Tint = Colors::Ink;

    bool operator==(const TextOutline&) const = default;
};

/// What a text looks like, apart from its colour.
struct TextStyle {
    TextFormat Format;
    TextOutline Outline;
    bool IsRich = true;
    FontRole Role = FontRole::Body;

    bool operator==(const TextStyle&) const = default;
};

/// A run of a text's quads that is drawn in one go.
struct TextLayer {
    /// What is not in the label's colour still fades with it.
    Color TintFor(Color label) const { return TakesLabelColor ? label : Colors::White.WithAlpha(label.A); }

    TextureRef Texture;
    bool TakesLabelColor = false;
    Mesh Quads;
};

/// A text in a box: what canvas and world labels have in common. It is shaped, laid out and turned into quads only
/// when somebody asks, and again only after a change.
class TextBlock {
public:
    const std::string& Text() const { return _text; }
    /// Returns whether that is a change.
    bool SetText(std::string text);
    const TextStyle& Style() const { return _style; }
    bool SetStyle(const TextStyle& style);
    void SetBox(const Rect& box);

    /// At the full font size, wrapped to `width` when that is above 0.
    Vec2 PreferredSize(float width = 0) const;
    const TextLayout& Layout() const;
    const Rect& Bounds() const { return Layout().Bounds; }
    /// The lines' box with the band of the outline round it: what the letters cover as drawn.
    Rect DrawnBounds() const;

    /// The id of the link at a point of the box's space; empty when there is none.
    std::string LinkAt(Vec2 point) const;
    /// The caret, of no width, in front of a byte of the text.
    Rect CaretAt(size_t offset) const;
    /// The byte in front of which a tap at that point puts the caret.
    size_t OffsetAt(Vec2 point) const;

    /// Blanks and sprites count; tags do not.
    int CharacterCount() const { return static_cast<int>(Shaped().Count()); }
    /// Scales one character about its centre. Like its colour, this lasts until the text changes.
    void SetCharacterScale(int character, float scale);
    void SetCharacterColor(int character, Color color);
    void ResetCharacters();

    /// Back to front, made to look sharp when drawn into `list` through `transform`.
    std::span<const TextLayer> Layers(const DrawList& list, const Affine2& transform) const;

private:
    struct Quad {
        TextureRef Texture;
        Rect Area;
        Rect Uv;
        size_t Character = 0;
        /// None takes the label's colour.
        std::optional<Color> Tint;
        bool IsLetter = false;
    };
    struct CharacterEffect {
        float Scale = 1;
        std::optional<Color> Tint;
    };

    const ShapedText& Shaped() const;
    void ForgetLayout();
    CharacterEffect& EffectOf(int character);
    void BuildQuads(int rasterSize) const;
    void BuildLayers() const;
    void AddLetters(float outlineInEms) const;
    void AddUnderlines(float outlineInEms) const;
    void AddSprites() const;

    std::string _text;
    TextStyle _style;
    Rect _box;
    std::vector<CharacterEffect> _effects;

    mutable std::optional<ShapedText> _shaped;
    mutable std::optional<TextLayout> _layout;
    mutable std::vector<Quad> _quads;
    /// The quads with the characters' effects applied.
    mutable std::vector<TextLayer> _layers;
    /// What `_quads` were made for; 0 when they are out of date.
    mutable int _rasterSize = 0;
};

}  // namespace qm
