/*
 * Converts colours between floats, bytes, hex text and HSV. Hex text passes through bytes both
 * ways, so what is printed has been clamped and rounded to 8 bits a channel. HSV carries no alpha,
 * and `FromHsv` gives an opaque colour.
 */
#include "core/Color.h"

#include <array>
#include <charconv>
#include <utility>

#include "core/Math.h"

namespace qm {
namespace {

using namespace Colors;

constexpr std::pair<std::string_view, Color> Named[] = {
    {"white", White},   {"black", Black}, {"clear", Clear},     {"gray", Gray},   {"grey", Gray}, {"red", Red},
    {"green", Green},   {"blue", Blue},   {"yellow", Yellow},   {"cyan", Cyan},   {"ink", Ink},   {"cream", Cream},
    {"linen", Linen},   {"coral", Coral}, {"magenta", Magenta}, {"mint", Mint},   {"sky", Sky},   {"lilac", Lilac},
    {"butter", Butter}, {"pink", Pink},   {"wood", Wood},       {"grass", Grass},
};

std::optional<Color> ParseHex(std::string_view digits) {
    const size_t width = digits.size() <= 4 ? 1 : 2;
    // Lengths such as 2, 5 or 7 make neither three whole channels nor four.
    if (digits.size() != 3 * width && digits.size() != 4 * width) return std::nullopt;

    std::array<uint8_t, 4> bytes{0, 0, 0, 255};
    for (size_t i = 0; i * width < digits.size(); ++i) {
        const char* first = digits.data() + i * width;
        // `from_chars` stops at the first character that is no hex digit, so "1g" ends short and
        // is refused.
        if (std::from_chars(first, first + width, bytes[i], 16).ptr != first + width) return std::nullopt;
        // Doubles the digit: A is 10, and 10 * 17 = 170 = 0xAA.
        if (width == 1) bytes[i] *= 17;
    }
    return Color::FromBytes({bytes[0], bytes[1], bytes[2], bytes[3]});
}

}  // namespace

Color Color::FromHsv(Hsv hsv) {
    const float sector = Repeat(hsv.H, 1) * 6;
    const int index = FloorToInt(sector);
    const float along = sector - static_cast<float>(index);
    const float high = hsv.V;
    const float low = hsv.V * (1 - hsv.S);
    const float falling = hsv.V * (1 - hsv.S * along);
    const float rising = hsv.V * (1 - hsv.S * (1 - along));
    // Hue 0.25 with full S and V gives sector 1.5, so index 1, along 0.5 and the colour {0.5, 1,
    // 0}.
    switch (index) {
        case 1: return {falling, high, low};
        case 2: return {low, high, rising};
        case 3: return {low, falling, high};
        case 4: return {rising, low, high};
        case 5: return {high, low, falling};
        default: return {high, rising, low};
    }
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.starts_with('#')) return ParseHex(text.substr(1));
    for (const auto& [name, color] : Named) {
        if (name == text) return color;
    }
    return std::nullopt;
}

Color32 Color::ToBytes() const {
    // A channel of 0.5 gives 127.5, which rounds to the even 128, so `Gray` prints as 808080.
    const auto byte = [](float channel) { return static_cast<uint8_t>(RoundHalfToEven(Clamp01(channel) * 255)); };
    return {byte(R), byte(G), byte(B), byte(A)};
}

Hsv Color::ToHsv() const {
    const float high = std::max({R, G, B});
    const float range = high - std::min({R, G, B});
    // Black and greys have no hue, and the divisions below would be by zero.
    if (high <= 0 || range == 0) return {0, 0, high};
    const float sector = high == R ? (G - B) / range : high == G ? 2 + (B - R) / range : 4 + (R - G) / range;
    // Magenta gives sector (0 - 1) / 1 = -1, and -1 / 6 + 1 = 5/6 brings the hue back into range.
    return {sector < 0 ? sector / 6 + 1 : sector / 6, range / high, high};
}

std::string Color::ToHex(bool withAlpha) const {
    const Color32 c = ToBytes();
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.R, c.G, c.B, c.A).substr(0, withAlpha ? 8 : 6);
}

}  // namespace qm
