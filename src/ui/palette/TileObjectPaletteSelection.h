#pragma once

#include <map>
#include <memory>

#include "core/Event.h"

namespace qm {

/// The palettes chosen in one preview: one for the whole theme, and others for single members.
class TileObjectPaletteSelection {
public:
    Event<> OnChanged;

    TileObjectPaletteSelection(int themeIndex, int themePaletteIndex)
        : _themeIndex(themeIndex), _themePaletteIndex(themePaletteIndex) {}
    static std::shared_ptr<TileObjectPaletteSelection> ForSingleTileObject(int paletteIndex);

    /// 0 for a single tile object.
    int ThemeIndex() const { return _themeIndex; }
    int ThemePaletteIndex() const { return _themePaletteIndex; }

    int GetPalette(int tileObjectId) const;
    /// Puts every member in that palette.
    void SetThemePalette(int paletteIndex);
    void SetTileObjectPalette(int tileObjectId, int paletteIndex);

private:
    int _themeIndex;
    int _themePaletteIndex;
    std::map<int, int> _overrides;
};

/// Shared by a window and the previews that it opens; null is no choice.
using PaletteSelectionRef = std::shared_ptr<TileObjectPaletteSelection>;

}  // namespace qm
