#pragma once

#include "core/Enum.h"
#include "core/Math.h"

#include <cstddef>
#include <vector>

namespace qm {

class ShapedText;

QM_ENUM(TextAlign, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

/// How a text is fitted into its box.
struct TextFormat {
    /// The floor of every canvas label, in canvas units; a primary label's is higher.
    static constexpr float ReadingFloor = 26.0f;

    float Size = 40.0f;
    /// The smallest part of `Size` to which a text that does not fit shrinks; 1 keeps the size.
    float MinScale = 0.4f;
    /// The size under which it never shrinks, whatever `MinScale` allows: there it wraps, breaking a word if it must,
    /// and a text that keeps to one line must fit. A canvas label's is `ReadingFloor` unless it says otherwise.
    float Floor = 0.0f;
    TextAlign Align = TextAlign::Center;
    bool Wrap = true;
    /// A factor on the distance between lines.
    float LineSpacing = 1.0f;

    bool operator==(const TextFormat&) const = default;
};

/// Where one character stands.
struct PlacedCharacter {
    /// The left end of its baseline.
    Vec2 Pen{};
    /// As wide as its advance and as high as its line.
    Rect Cell;
};

/// A text broken into lines and placed in a box, y up. A box without width or height does not limit that direction.
/// A text that does not fit shrinks, as far as its format lets it, before it wraps badly: it never breaks a word while
/// it can still shrink, and never leaves a paragraph's last word alone on a line when the word before can join it. At
/// its floor it wraps as it can.
struct TextLayout {
    /// After shrinking.
    float FontSize = 0.0f;
    /// The box round the lines.
    Rect Bounds;
    size_t LineCount = 0;
    /// Whether the text fits its box whole, wrapped well: with no word broken and no last word alone on its line.
    bool Fits = true;
    /// One for each character, and a last one, of no width, for the place behind the text.
    std::vector<PlacedCharacter> Characters;
    /// The soft hyphens after which a line breaks and a hyphen is drawn, from the pen of each.
    std::vector<size_t> Hyphens;

    static TextLayout Arrange(const ShapedText& text, const TextFormat& format, const Rect& box);
    /// The room that the text wants at its full size when wrapped to `width`.
    static Vec2 Measure(const ShapedText& text, const TextFormat& format, float width);
};

}  // namespace qm
