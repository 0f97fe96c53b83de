/*
 * Stores, for each layer, a map from every covered cell to a full copy of the entry that covers
 * it. Asking about a cell is therefore one lookup, while placing or removing an object touches its
 * whole footprint. Release relies on the stored origin and size to find the cells that Occupy
 * filled.
 */
#include "town/layout/TileLayerOccupancy.h"

namespace qm {

std::optional<TilePlacementEntry> TileLayerOccupancy::TryGetOccupant(TileObjectLayer layer, Vec3Int cell) const {
    const auto& cells = _layers.at(ToInt(layer));
    // The key has no z, so cells that differ only in z are the same cell here.
    const auto found = cells.find(Vec2Int(cell));
    return found == cells.end() ? std::nullopt : std::optional(found->second);
}

std::optional<TilePlacementEntry> TileLayerOccupancy::TryGetEntryByOrigin(TileObjectLayer layer,
                                                                          Vec3Int originCell) const {
    const auto occupant = TryGetOccupant(layer, originCell);
    return occupant && occupant->Origin == originCell ? occupant : std::nullopt;
}

bool TileLayerOccupancy::IsFootprintFree(TileObjectLayer layer, Vec3Int originCell, Vec2Int size,
                                         std::optional<Vec3Int> ignoreOrigin) const {
    return AllFootprintCells(originCell, size, [&](Vec3Int cell) {
        const auto occupant = TryGetOccupant(layer, cell);
        // An empty `ignoreOrigin` equals no origin, so then every occupant blocks. With it set, a
        // 2 by 1 object at (4, 4) can be tested at (5, 4) without colliding with itself.
        return !occupant || occupant->Origin == ignoreOrigin;
    });
}

std::vector<TilePlacementEntry> TileLayerOccupancy::GetEntries(TileObjectLayer layer) const {
    std::vector<TilePlacementEntry> entries;
    for (const auto& [cell, entry] : _layers.at(ToInt(layer))) entries.push_back(entry);
    const auto origin = [](const TilePlacementEntry& entry) { return std::pair(entry.Origin.x, entry.Origin.y); };
    // A 2 by 3 object is in the map six times. Sorting by origin brings its copies together, which
    // the next step needs because it only drops neighbouring duplicates.
    std::ranges::sort(entries, {}, origin);
    entries.erase(std::ranges::unique(entries, {}, origin).begin(), entries.end());
    return entries;
}

void TileLayerOccupancy::Occupy(TileObjectLayer layer, const TilePlacementEntry& entry) {
    ForEachFootprintCell(entry.Origin, entry.Size, [&](Vec2Int cell) { _layers.at(ToInt(layer))[cell] = entry; });
}

std::optional<TilePlacementEntry> TileLayerOccupancy::Release(TileObjectLayer layer, Vec3Int cell) {
    // Any covered cell will do, not just the origin. The entry is a copy, so it outlives the map
    // elements erased below; it is empty if the cell was free.
    const auto entry = TryGetOccupant(layer, cell);
    if (entry)
        ForEachFootprintCell(entry->Origin, entry->Size, [&](Vec2Int freed) { _layers.at(ToInt(layer)).erase(freed); });
    return entry;
}

}  // namespace qm
