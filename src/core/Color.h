#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// A colour in 8-bit channels.
struct Color32 {
    bool operator==(const Color32&) const = default;

    uint8_t R = 0, G = 0, B = 0, A = 255;
};

/// Hue, saturation and value, each 0 to 1.
struct Hsv {
    float H = 0, S = 0, V = 0;
};

/// A colour with straight alpha, each channel 0 to 1.
struct Color {
    static constexpr Color FromBytes(Color32 c) { return {c.R / 255.f, c.G / 255.f, c.B / 255.f, c.A / 255.f}; }
    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb) {
        return FromBytes({static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)});
    }
    static Color FromHsv(Hsv hsv);
    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA", or the lower-case name of one of `Colors`.
    static std::optional<Color> Parse(std::string_view text);

    Color32 ToBytes() const;
    Hsv ToHsv() const;
    /// "RRGGBB" or "RRGGBBAA", without a "#".
    std::string ToHex(bool withAlpha = false) const;
    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }

    constexpr Color operator+(Color o) const { return {R + o.R, G + o.G, B + o.B, A + o.A}; }
    constexpr Color operator-(Color o) const { return {R - o.R, G - o.G, B - o.B, A - o.A}; }
    constexpr Color operator*(Color o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    constexpr Color operator*(float k) const { return {R * k, G * k, B * k, A * k}; }
    bool operator==(const Color&) const = default;

    float R = 0, G = 0, B = 0, A = 1;
};

namespace Colors {

inline constexpr Color White{1, 1, 1};
inline constexpr Color Black{0, 0, 0};
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Red{1, 0, 0};
inline constexpr Color Green{0, 1, 0};
inline constexpr Color Blue{0, 0, 1};
inline constexpr Color Yellow{1, 1, 0};
inline constexpr Color Cyan{0, 1, 1};
inline constexpr Color Magenta{1, 0, 1};

// The felt that the game is sewn from.
inline constexpr Color Ink = Color::FromHex(0x5B4034);
inline constexpr Color Cream = Color::FromHex(0xFFF6E6);
inline constexpr Color Linen = Color::FromHex(0xF6E7CC);
inline constexpr Color Coral = Color::FromHex(0xF2836B);
inline constexpr Color Mint = Color::FromHex(0x6FBF98);
inline constexpr Color Butter = Color::FromHex(0xFFD271);
inline constexpr Color Sky = Color::FromHex(0x8FC7E8);
inline constexpr Color Lilac = Color::FromHex(0xB7A1DD);
inline constexpr Color Pink = Color::FromHex(0xF7B2B0);
inline constexpr Color Wood = Color::FromHex(0xD9A066);
inline constexpr Color Grass = Color::FromHex(0xA9D68F);

}  // namespace Colors
}  // namespace qm
