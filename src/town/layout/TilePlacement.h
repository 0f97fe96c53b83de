#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/types/PaintColorRef.h"
#include "engine/tilemap/Grid.h"
#include "town/layout/Footprint.h"

namespace qm {

/// A placed tile object, as the placement system's queries give it.
struct PlacedTileInfo {
    bool operator==(const PlacedTileInfo&) const = default;

    int TileObjectId = 0;
    Vec3Int Origin;
    Vec2Int Size;
    bool IsFlipped = false;
    TileObjectLayer Layer = TileObjectLayer::Object;
};

/// One element of a batch placement.
struct TilePlacementRequest {
    int TileObjectId = 0;
    Vec3Int OriginCell;
    bool IsFlipped = false;
    std::string TileInstanceId;
    /// None: the colour saved under the instance id.
    std::optional<PaintColorRef> ColorRef;
    /// None: the level saved under the instance id.
    std::optional<int> Level;
};

namespace TileObjectPlacementRules {
/// A fixed object is never offered for moving or clearing. An unknown one is not fixed.
bool IsFixedPlacement(int tileObjectId);
}  // namespace TileObjectPlacementRules

namespace TownPlacementMigrationPolicy {
inline constexpr int EnvironmentalFailureMinAttempts = 3;

/// When every saved placement fails, it is the town that is not ready, and the save must be left alone.
constexpr bool ShouldSkipMigration(int attemptedCount, int failedCount) {
    return attemptedCount >= EnvironmentalFailureMinAttempts && failedCount >= attemptedCount;
}
}  // namespace TownPlacementMigrationPolicy

namespace TilePlacementNearestCellSearch {
/// Searches in growing rings round the cell of the bounds that is nearest to `centerCell`.
std::optional<Vec3Int> TryFind(Vec3Int centerCell, const CellBounds& searchBounds,
                               const std::function<bool(Vec3Int)>& canPlace);
/// As `TryFind`, but within a ring the cells are tried nearest first by `distance` from the start cell, so that a piece
/// lands where it looks nearest on the screen rather than at the corner where the ring happens to begin.
std::optional<Vec3Int> TryFindNearest(Vec3Int centerCell, const CellBounds& searchBounds,
                                      const std::function<bool(Vec3Int)>& canPlace,
                                      const std::function<float(Vec3Int from, Vec3Int to)>& distance);
Vec3Int ClampToBounds(Vec3Int cell, const CellBounds& bounds);
}  // namespace TilePlacementNearestCellSearch

}  // namespace qm
