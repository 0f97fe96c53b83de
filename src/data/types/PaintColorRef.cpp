/*
 * Packs the channel masks of the hue groups into one 64-bit integer, reads them back by group, and
 * gives the whole reference a hash and a text.
 */
#include "data/types/PaintColorRef.h"

#include <algorithm>

#include <fmt/format.h>

namespace qm {
namespace {

constexpr int ChannelMask = (1 << PaintColorRef::ChannelBitsPerGroup) - 1;

}  // namespace

std::int64_t PaintColorRef::PackChannels(std::span<const int> channelsByGroup) {
    const std::size_t count = std::min<std::size_t>(channelsByGroup.size(), MaxGroupCount);
    std::int64_t packed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Group 1 takes the lowest three bits: {1, 6} packs to 1 | 6 << 3 = 49, from which
        // GetGroupChannels(2) reads 49 >> 3 & 7 = 6.
        packed |= std::int64_t{channelsByGroup[i] & ChannelMask} << (i * ChannelBitsPerGroup);
    }
    return packed;
}

int PaintColorRef::GetGroupChannels(int group) const {
    if (group < 1 || group > MaxGroupCount) return 0;
    return static_cast<int>((RandomChannels >> ((group - 1) * ChannelBitsPerGroup)) & ChannelMask);
}

// Mixes the same three fields that operator== compares, so equal references hash alike; unsigned
// arithmetic lets the products wrap.
int PaintColorRef::GetHashCode() const {
    constexpr std::uint32_t Multiplier = 397;
    const auto channels = static_cast<std::uint64_t>(RandomChannels);
    std::uint32_t hash = static_cast<std::uint32_t>(PaletteIndex) * Multiplier ^ static_cast<std::uint32_t>(RandomSeed);
    hash = hash * Multiplier ^ static_cast<std::uint32_t>(channels ^ (channels >> 32));
    return static_cast<int>(hash);
}

std::string PaintColorRef::ToString() const {
    return IsRandom() ? fmt::format("Palette {} (random {})", PaletteIndex, RandomSeed)
                      : fmt::format("Palette {}", PaletteIndex);
}

}  // namespace qm
