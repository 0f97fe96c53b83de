#pragma once

#include <optional>

#include "data/gamedata/rows/TileObjectData.h"
#include "data/types/PaintColorRef.h"

namespace qm {

/// What windows may ask of the town's placement.
class ITownPlacement {
public:
    /// Puts an object on a free cell, the nearest to `nearCell` or else any, and into the save. Gives its origin.
    virtual std::optional<Vec3Int> TryAutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell = {},
                                                int paletteId = PaintPaletteIds::Grayscale) = 0;
    virtual bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int originCell) = 0;
    /// The cell's lowest corner.
    virtual Vec3 CellToWorld(Vec3Int cell) const = 0;
    virtual std::optional<Vec3> TryGetFootprintCenterWorld(int tileObjectId, bool isFlipped,
                                                           Vec3Int originCell) const = 0;
    /// Takes away whatever covers the cell. Its save record is the caller's business.
    virtual bool TryRemoveAtCell(Vec3Int cell, TileObjectLayer layer = TileObjectLayer::Object,
                                 bool rebuildNavMesh = true) = 0;

protected:
    ~ITownPlacement() = default;
};

}  // namespace qm
