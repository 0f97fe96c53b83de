#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qm {

namespace PaintPaletteIds {
inline constexpr int Random = -1;  ///< A random variant of the original colours.
inline constexpr int Grayscale = 0;
inline constexpr int Original = 1;
inline constexpr int FirstCustom = 2;

constexpr bool IsReserved(int paletteIndex) {
    return paletteIndex == Grayscale || paletteIndex == Original;
}
}  // namespace PaintPaletteIds

/// The colouring that a placed tile object wears: one of its palettes, or a seeded random variant.
struct PaintColorRef {
    static constexpr int ChannelBitsPerGroup = 3;
    static constexpr int MaxGroupCount = 15;

    int PaletteIndex = PaintPaletteIds::Grayscale;
    int RandomSeed = 0;
    std::int64_t RandomChannels = 0;  ///< Per hue group, which of hue (1), saturation (2) and value (4) vary.

    constexpr PaintColorRef() = default;
    constexpr PaintColorRef(int paletteIndex) : PaletteIndex(paletteIndex) {}
    constexpr PaintColorRef(int paletteIndex, int randomSeed, std::int64_t randomChannels)
        : PaletteIndex(paletteIndex), RandomSeed(randomSeed), RandomChannels(randomChannels) {}

    static constexpr PaintColorRef Grayscale() { return PaintPaletteIds::Grayscale; }
    static constexpr PaintColorRef Original() { return PaintPaletteIds::Original; }
    static std::int64_t PackChannels(std::span<const int> channelsByGroup);

    constexpr bool IsRandom() const { return RandomSeed != 0; }
    /// The channel mask of a group, counted from 1.
    int GetGroupChannels(int group) const;
    int GetHashCode() const;
    std::string ToString() const;

    bool operator==(const PaintColorRef&) const = default;
};

}  // namespace qm
