/*
 * Chooses the colour that a palette shows on its chip, keeping it visibly apart from the white
 * grayscale chip. A palette hands its representative slot to Resolve, which measures colours in
 * HSV and falls back step by step.
 */
#include "data/gamedata/rows/TileObjectColorData.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "core/Math.h"
#include "data/types/PaintColorRef.h"

namespace qm {
namespace {

Hsv ToHsv(Color32 color) {
    return Color::FromBytes(color).ToHsv();
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(RoundHalfToEven(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

Color32 TileObjectPaletteData::RepresentativeColor() const {
    if (PaletteIndex == PaintPaletteIds::Grayscale) return PaletteChipColor::GrayscaleChip;
    return ChipColorOfItsOwn();
}

Color32 TileObjectPaletteData::ChipColorOfItsOwn() const {
    // A slot out of range falls back to the first colour.
    const bool isSlotValid = RepresentativeSlot >= 0 && RepresentativeSlot < std::ssize(Colors);
    return PaletteChipColor::Resolve(Colors[isSlotValid ? RepresentativeSlot : 0], Colors);
}

float PaletteChipColor::DistanceFromGrayscaleChip(Color32 color) {
    const Hsv hsv = ToHsv(color);
    // White scores 0; either saturation or darkness alone is enough to stand apart.
    return std::max(hsv.S, 1 - hsv.V);
}

Color32 PaletteChipColor::Resolve(Color32 representative, std::span<const Color32> colors) {
    if (DistanceFromGrayscaleChip(representative) >= MinDistanceFromGrayscaleChip) return representative;

    std::optional<Color32> mostVivid;
    // Below zero, so that black, whose vividness is 0, can still be chosen.
    float bestVividness = -1;
    for (const Color32 color : colors) {
        const Hsv hsv = ToHsv(color);
        // On a tie the earlier colour stays.
        if (DistanceFromGrayscaleChip(color) < MinDistanceFromGrayscaleChip || hsv.S * hsv.V <= bestVividness) continue;
        mostVivid = color;
        bestVividness = hsv.S * hsv.V;
    }
    return mostVivid ? *mostVivid : SeparateFromGrayscaleChip(representative);
}

Color32 PaletteChipColor::SeparateFromGrayscaleChip(Color32 representative) {
    Hsv hsv = ToHsv(representative);
    if (hsv.S >= MinMeaningfulSaturation) {
        // The margin outlasts rounding to bytes: in the branch below, a value of 0.85 would become
        // 217, only 0.149 from white, whereas 0.846 becomes 216, at 0.153.
        hsv.S = MinDistanceFromGrayscaleChip + SeparationMargin;
    } else {
        hsv.V = 1 - MinDistanceFromGrayscaleChip - SeparationMargin;
    }
    const Color color = Color::FromHsv(hsv);
    return {ToByte(color.R), ToByte(color.G), ToByte(color.B), 255};
}

}  // namespace qm
