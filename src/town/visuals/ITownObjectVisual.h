#pragma once

#include <optional>
#include <span>

#include "core/Color.h"
#include "core/Enum.h"
#include "data/types/PaintColorRef.h"
#include "town/layout/Footprint.h"

namespace qm {

/// Which objects are drawn translucent, besides those that are named one by one.
QM_ENUM(TownTileGhostKind, None, RegionPreset, InactiveEditLayer, Unpaintable);

/// What the town's modes may change about how its objects look. An object is named by its layer and origin.
class ITownObjectVisual {
public:
    virtual void SetGhost(TownTileGhostKind kind, TileObjectLayer activeLayer,
                          std::span<const LayerCell> extraTargets = {}) = 0;
    /// Half fades the objects that have been picked.
    virtual void SetSelectionFocus(bool isActive, std::span<const LayerCell> selectedTargets = {}) = 0;
    void SetSelectionFocus(bool isActive, TileObjectLayer selectedLayer, Vec3Int selectedOrigin) {
        const LayerCell target{selectedLayer, selectedOrigin};
        SetSelectionFocus(isActive, std::span(&target, 1));
    }
    /// Makes one object pulse.
    virtual void SetSelectionHighlight(bool isActive, TileObjectLayer selectedLayer = TileObjectLayer::Object,
                                       Vec3Int selectedOrigin = Vec3Int(0)) = 0;

    /// These two are previews, which `RestorePalette` takes back.
    virtual void SetPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) = 0;
    virtual void SetPaletteColors(TileObjectLayer layer, Vec3Int origin, std::span<const Color32> colors,
                                  int slotCount) = 0;
    virtual void RestorePalette(TileObjectLayer layer, Vec3Int origin) = 0;
    /// Shows the colour and makes it the one to return to.
    virtual void UpdateSavedPalette(TileObjectLayer layer, Vec3Int origin, PaintColorRef colorRef) = 0;

    /// In the dye works and the workshop, the piece whose badge (the brush or hammer over it) is drawn at that point.
    virtual std::optional<LayerCell> FindPieceByBadgeAt(Vec2 /*world*/) const { return std::nullopt; }
    /// What the piece at that origin draws, in the world; none for a piece that is not shown.
    virtual std::optional<Rect> PictureBoundsOf(const LayerCell& /*key*/) const { return std::nullopt; }

protected:
    ~ITownObjectVisual() = default;
};

}  // namespace qm
