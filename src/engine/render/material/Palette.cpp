/*
 * Fills all sixteen slots whatever it is given, so a lookup needs no fallback.
 */
#include "engine/render/material/Palette.h"

#include <algorithm>

namespace qm {

Palette::Palette(std::span<const Color32> colors, int slotCount) : _slotCount(std::clamp(slotCount, 1, MaxSlots)) {
    // Three colours for eight slots make this 2.
    const int last = std::min(_slotCount, static_cast<int>(colors.size())) - 1;
    for (int slot = 0; slot < MaxSlots; ++slot) {
        _colors[slot] = colors.empty() ? Color32{128, 128, 128, 255} : colors[std::min(slot, last)];
    }
}

}  // namespace qm
