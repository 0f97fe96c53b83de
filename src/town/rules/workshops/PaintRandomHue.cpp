/*
 * Turns a palette and a seed into a variant by taking each grouped slot to HSV, moving the
 * channels its group allows and converting it back. Text specs are parsed into slot groups and
 * channel masks, which feed one shared recolouring loop; the seeded variant and the animated
 * preview differ in the function that supplies the moves. Seeded moves come from an integer hash
 * of seed and group with no stored state, so equal inputs give equal colours. A separate pass
 * proposes groups by clustering slots on hue.
 */
#include "town/rules/workshops/PaintRandomHue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/Math.h"
#include "core/text/Strings.h"

namespace qm::PaintRandomHue {
namespace {

constexpr char TextPrefix = 'x';
constexpr std::string_view HexDigits = "0123456789ABCDEF";

constexpr float SaturationOffsetRange = 0.75f;
constexpr float ValueOffsetRange = 0.75f;
// The salts are XORed into the seed, so that a group's saturation, value and hue are drawn from
// different hashes instead of moving in step.
constexpr int SaturationSalt = 0x5AF3;
constexpr int ValueSalt = 0x2C9E;
constexpr float MinRolledSaturation = 0.12f;
constexpr float MinRolledValue = 0.2f;
constexpr float MaxRolledValue = 0.95f;

// The two periods differ so that hue and tone drift against each other: they fall back into step
// only after 115.71 seconds, which is 87 hue cycles or 133 tone cycles.
constexpr float PreviewHueCycleSeconds = 1.33f;
constexpr float PreviewToneCycleSeconds = 0.87f;
/// The golden ratio keeps any number of groups well apart.
constexpr float PreviewGroupPhaseStep = 0.618034f;

// Accepts either case. On anything but a hex digit from_chars leaves the value alone, so the
// result is 0: the excluded group in one kind of spec, hue alone in the other.
int ParseHexDigit(char digit) {
    int value = 0;
    std::from_chars(&digit, &digit + 1, value, 16);
    return value;
}

std::string StripPrefix(std::string_view spec) {
    std::string digits = Trim(spec);
    if (StartsWithIgnoreCase(digits, {&TextPrefix, 1})) digits.erase(0, 1);
    return digits;
}

/// Zero where the spec runs out.
template <std::size_t Count>
std::array<int, Count> ParseDigits(std::string_view spec) {
    const std::string digits = StripPrefix(spec);
    std::array<int, Count> values{};
    // Digits beyond Count are ignored.
    for (std::size_t i = 0; i < std::min(Count, digits.size()); ++i) values[i] = ParseHexDigit(digits[i]);
    return values;
}

// A mask with neither saturation nor value becomes hue alone, and unknown bits are dropped: 0 and
// 8 give 1, 6 stays 6, 14 gives 6. The result is never 0.
int NormalizeChannels(int mask) {
    return mask & (ChannelSaturation | ChannelValue) ? mask & AllChannels : ChannelHue;
}

/// From -1 to 1.
float DeriveSignedUnit(int seed, int group, int salt) {
    // The remainder runs from 0 to 20000, so 0 maps to -1, 10000 to 0 and 20000 to 1.
    return static_cast<float>(Hash(seed ^ salt, group) % 20001) / 10000.f - 1;
}

/// A tone that starts outside the limits may stay there, but goes no further.
float ClampRolledTone(float rolled, float original, float min, float max) {
    // With a minimum of 0.12, a saturation of 0.05 rolled down to -0.3 stops at 0.05 and is not
    // lifted to 0.12.
    return Clamp(rolled, std::min(original, min), std::max(original, max));
}

SlotColors CopySlots(std::span<const Color32> colors) {
    SlotColors slots;
    slots.fill({0, 0, 0, 0});
    std::copy_n(colors.begin(), std::min(colors.size(), slots.size()), slots.begin());
    return slots;
}

/// Where a colour would go if every channel were free to move.
struct ColorMove {
    float Hue = 0;
    float SaturationOffset = 0;
    float ValueOffset = 0;
};

/// `moveOf(group, hue)` gives the ColorMove of one slot.
template <class MoveOf>
SlotColors Recolor(std::span<const Color32> originalColors, std::span<const int> groups,
                   std::span<const int> channelsByGroup, MoveOf moveOf) {
    SlotColors slots = CopySlots(originalColors);
    for (std::size_t slot = 0; slot < std::min(slots.size(), groups.size()); ++slot) {
        const int group = groups[slot];
        // Skipping before the HSV round trip keeps the slot's bytes exact, with no rounding.
        if (group == ExcludedGroup) continue;

        Hsv hsv = Color::FromBytes(slots[slot]).ToHsv();
        // The move must be asked for before hsv changes, as it is worked out from the original
        // hue. Its hue replaces the old one, while its tones are added.
        const ColorMove move = moveOf(group, hsv.H);
        const int channels = GetGroupChannels(channelsByGroup, group);
        if (channels & ChannelHue) hsv.H = move.Hue;
        if (channels & ChannelSaturation)
            hsv.S = ClampRolledTone(hsv.S + move.SaturationOffset, hsv.S, MinRolledSaturation, 1);
        if (channels & ChannelValue)
            hsv.V = ClampRolledTone(hsv.V + move.ValueOffset, hsv.V, MinRolledValue, MaxRolledValue);

        const Color32 moved = Color::FromHsv(hsv).ToBytes();
        // HSV carries no alpha, so it is taken from the slot itself.
        slots[slot] = {moved.R, moved.G, moved.B, slots[slot].A};
    }
    return slots;
}

float SineOfTurns(float turns) {
    return std::sin(2 * std::numbers::pi_v<float> * turns);
}

}  // namespace

SlotGroups ParseGroups(std::string_view spec) {
    return ParseDigits<SlotCount>(spec);
}

// Writes one digit for each of the SlotCount slots: a short list is filled up with the excluded
// group, and numbers out of range are clamped to the nearest valid one.
std::string FormatGroups(std::span<const int> groups) {
    std::string spec(1, TextPrefix);
    for (std::size_t slot = 0; slot < SlotCount; ++slot)
        spec += HexDigits[slot < groups.size() ? std::clamp(groups[slot], 0, MaxGroupCount) : ExcludedGroup];
    return spec;
}

bool HasAnyGroup(std::string_view spec) {
    return ParseGroups(spec) != SlotGroups{};
}

GroupChannels ParseChannelsByGroup(std::string_view spec) {
    GroupChannels channels = ParseDigits<MaxGroupCount>(spec);
    // Also turns the zeros of a short spec into hue alone.
    for (int& mask : channels) mask = NormalizeChannels(mask);
    return channels;
}

std::string FormatChannelsByGroup(std::span<const int> channelsByGroup) {
    std::string spec(1, TextPrefix);
    for (int group = 1; group <= MaxGroupCount; ++group) spec += HexDigits[GetGroupChannels(channelsByGroup, group)];
    return spec;
}

int GetGroupChannels(std::span<const int> channelsByGroup, int group) {
    if (group < 1 || group > MaxGroupCount || group > std::ssize(channelsByGroup)) return ChannelHue;
    return NormalizeChannels(channelsByGroup[group - 1]);
}

std::string DescribeChannels(int channels) {
    channels = NormalizeChannels(channels);
    std::string letters;
    if (channels & ChannelHue) letters += 'H';
    if (channels & ChannelSaturation) letters += 'S';
    if (channels & ChannelValue) letters += 'V';
    return letters;
}

// Works in unsigned arithmetic, where overflow wraps by definition, so negative seeds are fine and
// the result does not depend on the platform.
std::uint32_t Hash(int seed, int group) {
    std::uint32_t hash =
        (static_cast<std::uint32_t>(seed) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(group) * 0x85EBCA77u);
    hash = (hash ^ (hash >> 15)) * 0x85EBCA77u;
    hash = (hash ^ (hash >> 13)) * 0xC2B2AE3Du;
    return hash ^ (hash >> 16);
}

int DeriveHueDelta(int seed, int group) {
    return static_cast<int>(Hash(seed, group) % 360);
}

float DeriveSaturationOffset(int seed, int group) {
    return DeriveSignedUnit(seed, group, SaturationSalt) * SaturationOffsetRange;
}

float DeriveValueOffset(int seed, int group) {
    return DeriveSignedUnit(seed, group, ValueSalt) * ValueOffsetRange;
}

SlotColors Apply(std::span<const Color32> originalColors, std::span<const int> groups,
                 std::span<const int> channelsByGroup, int seed) {
    if (seed == 0) return CopySlots(originalColors);
    return Recolor(originalColors, groups, channelsByGroup, [seed](int group, float hue) {
        // A hue of 0.9 is 324 degrees; a delta of 100 makes 424, which wraps to 64, or about
        // 0.178.
        const float degrees = Repeat(hue * 360 + static_cast<float>(DeriveHueDelta(seed, group)), 360);
        return ColorMove{degrees / 360, DeriveSaturationOffset(seed, group), DeriveValueOffset(seed, group)};
    });
}

SlotColors ApplyContinuous(std::span<const Color32> originalColors, std::span<const int> groups,
                           std::span<const int> channelsByGroup, float timeSeconds) {
    const float hueTurns = timeSeconds / PreviewHueCycleSeconds;
    const float toneTurns = timeSeconds / PreviewToneCycleSeconds;
    return Recolor(originalColors, groups, channelsByGroup, [=](int group, float hue) {
        const float phase = static_cast<float>(group) * PreviewGroupPhaseStep;
        // The quarter turn sets value ahead of saturation: when the saturation offset passes
        // through 0, the value offset is at an extreme.
        return ColorMove{Repeat(hue + hueTurns + phase, 1), SaturationOffsetRange * SineOfTurns(toneTurns + phase),
                         ValueOffsetRange * SineOfTurns(toneTurns + phase + 0.25f)};
    });
}

float HueDistance(float a, float b) {
    // For 350 and 10 the plain difference is 340, and the way round is 20.
    const float distance = std::fmod(std::abs(a - b), 360.f);
    return distance > 180 ? 360 - distance : distance;
}

int FindNearestGroup(std::span<const float> representativeHues, float hue, float thresholdDegrees) {
    int nearest = ExcludedGroup;
    for (int group = 1; group <= std::ssize(representativeHues); ++group) {
        const float distance = HueDistance(hue, representativeHues[group - 1]);
        if (distance > thresholdDegrees) continue;
        nearest = group;
        // Tightening the threshold to the best distance so far makes later hues compete with it.
        // On a tie the later group wins.
        thresholdDegrees = distance;
    }
    return nearest;
}

// The first slot of a group fixes its hue for good, so slot order matters. At a threshold of 30,
// hues 10, 35 and 60 give groups 1, 1 and 2: 60 is measured against 10, not 35.
SlotGroups AutoCluster(std::span<const Color32> originalColors, int usedSlotCount, float hueThresholdDegrees,
                       float minSaturation) {
    SlotGroups groups{};
    std::vector<float> hues;
    for (int slot = 0; slot < std::min({static_cast<int>(originalColors.size()), usedSlotCount, SlotCount}); ++slot) {
        const Hsv hsv = Color::FromBytes(originalColors[slot]).ToHsv();
        if (hsv.S < minSaturation) continue;

        const float hue = hsv.H * 360;
        groups[slot] = FindNearestGroup(hues, hue, hueThresholdDegrees);
        if (groups[slot] != ExcludedGroup) continue;
        if (hues.size() < MaxGroupCount) {
            hues.push_back(hue);
            groups[slot] = static_cast<int>(hues.size());
        } else {
            // With the groups used up, the slot joins the nearest one. No two hues are more than
            // 180 apart, so a threshold of 360 rules none out.
            groups[slot] = FindNearestGroup(hues, hue, 360);
        }
    }
    return groups;
}

}  // namespace qm::PaintRandomHue
