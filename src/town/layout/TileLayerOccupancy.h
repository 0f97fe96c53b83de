#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "town/layout/Footprint.h"

namespace qm {

/// One placed tile object, as the occupancy sees it.
struct TilePlacementEntry {
    bool ContainsCell(Vec3Int cell) const { return FootprintContains(Origin, Size, cell); }
    bool operator==(const TilePlacementEntry&) const = default;

    int TileObjectId = 0;
    /// The footprint's corner with the smallest x and y.
    Vec3Int Origin;
    /// Already swapped for a flipped object.
    Vec2Int Size;
    bool IsFlipped = false;
};

/// Which object covers each cell. A floor and an object may share a cell; two of one layer never do.
class TileLayerOccupancy {
public:
    std::optional<TilePlacementEntry> TryGetOccupant(TileObjectLayer layer, Vec3Int cell) const;
    /// The occupant, only when this is its origin.
    std::optional<TilePlacementEntry> TryGetEntryByOrigin(TileObjectLayer layer, Vec3Int originCell) const;
    /// The cells of the object whose origin is `ignoreOrigin` count as free.
    bool IsFootprintFree(TileObjectLayer layer, Vec3Int originCell, Vec2Int size,
                         std::optional<Vec3Int> ignoreOrigin = std::nullopt) const;
    bool HasAnyOccupiedCell(TileObjectLayer layer, Vec3Int originCell, Vec2Int size) const {
        return !IsFootprintFree(layer, originCell, size);
    }
    /// Each placed object once, by the x and then the y of its origin.
    std::vector<TilePlacementEntry> GetEntries(TileObjectLayer layer) const;

    /// Overwrites whatever was there, so callers test first.
    void Occupy(TileObjectLayer layer, const TilePlacementEntry& entry);
    /// Frees the whole footprint of the object that covers the cell.
    std::optional<TilePlacementEntry> Release(TileObjectLayer layer, Vec3Int cell);
    void Clear() { _layers = {}; }

private:
    std::array<std::unordered_map<Vec2Int, TilePlacementEntry>, 2> _layers;
};

}  // namespace qm
