#pragma once

#include "engine/text/Font.h"
#include "engine/text/Markup.h"

#include <cstddef>
#include <span>
#include <vector>

namespace qm {

/// A text turned into glyphs and measured in ems, so that it can be laid out at any size without shaping it again.
class ShapedText {
public:
    /// The side of the square that an inline sprite is fitted into, and the room it takes on the line.
    static constexpr float SpriteSide = 1.1f;
    static constexpr float SpriteAdvance = 1.16f;
    static constexpr char32_t SoftHyphen = U'\u00AD';

    ShapedText() = default;
    explicit ShapedText(StyledText text, FontRole role = FontRole::Body);

    const StyledText& Styled() const { return _styled; }
    size_t Count() const { return _styled.Characters.size(); }
    const StyledCharacter& operator[](size_t character) const { return _styled.Characters[character]; }
    std::span<const ShapedGlyph> Glyphs() const { return _glyphs; }

    /// The room that a character takes, with its size tag applied; a cluster's first character takes all of it.
    float Advance(size_t character) const { return _advances[character]; }
    /// False for a mark or the like, which must not be parted from the character before it.
    bool StartsCluster(size_t character) const { return _startsCluster[character]; }
    bool IsBlank(size_t character) const;
    bool IsNewline(size_t character) const;
    /// A soft hyphen takes no room and shows nothing, unless a line breaks after it; then a hyphen stands there, in
    /// the scripts that write one, as wide as this.
    bool IsSoftHyphen(size_t character) const { return (*this)[character].CodePoint == SoftHyphen; }
    float HyphenAdvance(size_t character) const;
    /// The hyphen of each soft hyphen that writes one, drawn where a line breaks after it.
    std::span<const ShapedGlyph> Hyphens() const { return _hyphens; }
    /// Thai, whose words the line breaker finds by dictionary.
    bool IsThai(size_t character) const;
    /// Whether a line may be wrapped in front of the character.
    bool CanBreakBefore(size_t character) const;

private:
    void FindBreaks() const;

    StyledText _styled;
    std::vector<ShapedGlyph> _glyphs;
    std::vector<ShapedGlyph> _hyphens;
    std::vector<float> _advances;
    std::vector<bool> _startsCluster;
    /// Most labels fit on one line and never ask.
    mutable std::vector<bool> _breaks;
};

}  // namespace qm
