#pragma once

#include "core/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// One code point of a text, with the style that the tags around it give it.
struct StyledCharacter {
    char32_t CodePoint = 0;
    /// Where it begins in the source text, in bytes.
    size_t Offset = 0;
    /// Its size relative to the label's font size.
    float Scale = 1.0f;
    std::optional<Color> Tint;
    bool Underlined = false;
    /// Index into `StyledText::Links`.
    std::optional<size_t> Link;
    /// Index into `StyledText::Sprites`.
    std::optional<size_t> Sprite;
    /// Set for the blank of a `space` tag: its width in ems.
    std::optional<float> Gap;
};

/// A text with its tags taken out.
struct StyledText {
    std::vector<StyledCharacter> Characters;
    std::vector<std::string> Links;
    std::vector<std::string> Sprites;
};

namespace Markup {

/// Reads the tags color, size, u, link, sprite, space and lt. Whatever is not such a tag, or closes nothing, stays
/// literal text; a tag left open lasts to the end. `fontSize` is what lengths without a unit are measured against.
StyledText Parse(std::string_view text, float fontSize);

/// Takes every character as it stands. Here as in `Parse`, invalid UTF-8 becomes U+FFFD.
StyledText Literal(std::string_view text);

/// Makes a text safe to put inside markup: it shows exactly as given.
std::string Escape(std::string_view text);

}  // namespace Markup
}  // namespace qm
