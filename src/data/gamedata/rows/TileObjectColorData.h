#pragma once

#include <array>
#include <span>
#include <string>

#include "core/Color.h"

namespace qm {

/// The recolourable slots of a paintable tile object.
struct TileObjectColorSlotData {
    static constexpr int MaxSlotCount = 16;

    int TileObjectId = 0;
    int SlotCount = 1;
    std::array<Color32, MaxSlotCount> Colors{};
    std::string RandomHueGroups{};        ///< A hex digit a slot: its group in a random colouring, 0 for none.
    std::string RandomChannelsByGroup{};  ///< A hex digit a group: which of hue, saturation and value may vary.
};

/// One colouring of a tile object. Palette 0 is grey, 1 the object's own colours, the rest are paints.
struct TileObjectPaletteData {
    int TileObjectId = 0;
    int PaletteIndex = 0;
    std::string Comment{};
    int RepresentativeSlot = 0;
    std::array<Color32, TileObjectColorSlotData::MaxSlotCount> Colors{};

    /// The colour of the palette's chip in the picker.
    Color32 RepresentativeColor() const;
    /// That of its representative slot, also for palette 0, whose chip in the picker is blank.
    Color32 ChipColorOfItsOwn() const;
};

/// Picks chip colours so that none can be mistaken for the white chip of the grey palette.
namespace PaletteChipColor {

inline constexpr Color32 GrayscaleChip{255, 255, 255, 255};
inline constexpr float MinDistanceFromGrayscaleChip = 0.15f;
inline constexpr float MinMeaningfulSaturation = 0.02f;
inline constexpr float SeparationMargin = 1.0f / 255;

float DistanceFromGrayscaleChip(Color32 color);
/// The representative if it is far enough from white; else the most vivid colour that is; else the representative,
/// pushed away from white.
Color32 Resolve(Color32 representative, std::span<const Color32> colors);
Color32 SeparateFromGrayscaleChip(Color32 representative);

}  // namespace PaletteChipColor

}  // namespace qm
