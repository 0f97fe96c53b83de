#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "data/types/PaintColorRef.h"

/// Makes a variant of a palette from a seed. The slots of a palette are sorted into groups that move together, and each
/// group has a mask of the channels that may move. Saves hold only the seed, so no number here may ever change.
namespace qm::PaintRandomHue {

inline constexpr int SlotCount = 16;
inline constexpr int MaxGroupCount = PaintColorRef::MaxGroupCount;
inline constexpr int ExcludedGroup = 0;  ///< A slot in it keeps its colour.

inline constexpr int ChannelHue = 1;
inline constexpr int ChannelSaturation = 2;
inline constexpr int ChannelValue = 4;
inline constexpr int AllChannels = 7;

inline constexpr float DefaultHueThresholdDegrees = 30;
inline constexpr float DefaultMinSaturation = 0.1f;

using SlotColors = std::array<Color32, SlotCount>;
using SlotGroups = std::array<int, SlotCount>;
using GroupChannels = std::array<int, MaxGroupCount>;

// Both kinds of spec are an optional "x" and then a hexadecimal digit for each slot, or for each group.
SlotGroups ParseGroups(std::string_view spec);
std::string FormatGroups(std::span<const int> groups);
bool HasAnyGroup(std::string_view spec);
GroupChannels ParseChannelsByGroup(std::string_view spec);
std::string FormatChannelsByGroup(std::span<const int> channelsByGroup);

/// The mask of a group, counted from 1. Hue alone where the list does not say.
int GetGroupChannels(std::span<const int> channelsByGroup, int group);
/// "H", "SV", "HSV"
std::string DescribeChannels(int channels);

std::uint32_t Hash(int seed, int group);
/// In whole degrees.
int DeriveHueDelta(int seed, int group);
float DeriveSaturationOffset(int seed, int group);
float DeriveValueOffset(int seed, int group);

/// Seed 0 changes nothing. Slots past the end of `originalColors` are clear.
SlotColors Apply(std::span<const Color32> originalColors, std::span<const int> groups,
                 std::span<const int> channelsByGroup, int seed);
/// A tour of the possible variants, for the moving preview.
SlotColors ApplyContinuous(std::span<const Color32> originalColors, std::span<const int> groups,
                           std::span<const int> channelsByGroup, float timeSeconds);

/// The shorter way round the colour wheel, in degrees.
float HueDistance(float a, float b);
/// The group, counted from 1, of the nearest hue within the threshold; else the excluded group.
int FindNearestGroup(std::span<const float> representativeHues, float hue, float thresholdDegrees);
/// Proposes groups for a palette: slots of a like hue go together, and greys are left out.
SlotGroups AutoCluster(std::span<const Color32> originalColors, int usedSlotCount,
                       float hueThresholdDegrees = DefaultHueThresholdDegrees,
                       float minSaturation = DefaultMinSaturation);

}  // namespace qm::PaintRandomHue
