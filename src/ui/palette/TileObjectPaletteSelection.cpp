/*
 * Keeps one palette for the theme and a map of the members that differ from it, and raises
 * OnChanged only when a call changes something.
 */
#include "ui/palette/TileObjectPaletteSelection.h"

namespace qm {

PaletteSelectionRef TileObjectPaletteSelection::ForSingleTileObject(int paletteIndex) {
    return std::make_shared<TileObjectPaletteSelection>(0, paletteIndex);
}

int TileObjectPaletteSelection::GetPalette(int tileObjectId) const {
    const auto own = _overrides.find(tileObjectId);
    return own == _overrides.end() ? _themePaletteIndex : own->second;
}

void TileObjectPaletteSelection::SetThemePalette(int paletteIndex) {
    // The same theme palette still counts as a change while overrides exist, because clearing them
    // recolours those members.
    if (paletteIndex == _themePaletteIndex && _overrides.empty()) return;
    _themePaletteIndex = paletteIndex;
    _overrides.clear();
    OnChanged.Raise();
}

void TileObjectPaletteSelection::SetTileObjectPalette(int tileObjectId, int paletteIndex) {
    if (paletteIndex == GetPalette(tileObjectId)) return;
    // A member set back to the theme's palette loses its entry: with theme palette 2 and an
    // override of 3, setting 2 erases it.
    if (paletteIndex == _themePaletteIndex) {
        _overrides.erase(tileObjectId);
    } else {
        _overrides[tileObjectId] = paletteIndex;
    }
    OnChanged.Raise();
}

}  // namespace qm
