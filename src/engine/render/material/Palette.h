#pragma once

#include <array>
#include <span>

#include "core/Color.h"

namespace qm {

/// The colours that paintable art wears, one for each of its slots.
class Palette {
public:
    static constexpr int MaxSlots = 16;

    /// The slot count is clamped to 1..16. Slots past it, or past the colours, repeat the last one; no colours is grey.
    explicit Palette(std::span<const Color32> colors, int slotCount = MaxSlots);

    Color32 operator[](int slot) const { return _colors[slot]; }
    int SlotCount() const { return _slotCount; }
    bool operator==(const Palette&) const = default;

private:
    std::array<Color32, MaxSlots> _colors;
    int _slotCount;
};

}  // namespace qm
