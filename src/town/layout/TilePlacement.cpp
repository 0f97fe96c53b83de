/*
 * Searches outward from a wished cell for one that the caller's predicate accepts, and reads from
 * the game data whether an object is fixed. Both searches first clamp the wished cell into the
 * bounds and try it, then walk square rings round it. They differ only in the order within a ring,
 * and keep no state between calls.
 */
#include "town/layout/TilePlacement.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/gamedata/GameDataContainer.h"

namespace qm {

bool TileObjectPlacementRules::IsFixedPlacement(int tileObjectId) {
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    return data && !data->IsMovable;
}

std::optional<Vec3Int> TilePlacementNearestCellSearch::TryFind(Vec3Int centerCell, const CellBounds& searchBounds,
                                                               const std::function<bool(Vec3Int)>& canPlace) {
    const Vec3Int size = searchBounds.Size();
    // Empty bounds leave nothing to clamp to: with Min.x and Max.x both 4 the range would be 4 to
    // 3.
    if (size.x < 1 || size.y < 1) return std::nullopt;
    const Vec3Int start = ClampToBounds(centerCell, searchBounds);
    if ((start != centerCell || searchBounds.Contains(start)) && canPlace(start)) return start;

    // The start lies inside the bounds in x and y, so this many rings reach every column and row
    // even from a corner.
    for (int ring = 1; ring <= std::max(size.x, size.y); ++ring) {
        for (int dx = -ring; dx <= ring; ++dx) {
            // The two outer columns are walked in full, the others only at their ends. Ring 2
            // gives 5 + 2 + 2 + 2 + 5 = 16 cells, none of them twice.
            const int step = std::abs(dx) == ring ? 1 : 2 * ring;
            for (int dy = -ring; dy <= ring; dy += step) {
                const Vec3Int cell = start + Vec3Int(dx, dy, 0);
                if (searchBounds.Contains(cell) && canPlace(cell)) return cell;
            }
        }
    }
    return std::nullopt;
}

std::optional<Vec3Int> TilePlacementNearestCellSearch::TryFindNearest(
    Vec3Int centerCell, const CellBounds& searchBounds, const std::function<bool(Vec3Int)>& canPlace,
    const std::function<float(Vec3Int from, Vec3Int to)>& distance) {
    const Vec3Int size = searchBounds.Size();
    if (size.x < 1 || size.y < 1) return std::nullopt;
    const Vec3Int start = ClampToBounds(centerCell, searchBounds);
    if ((start != centerCell || searchBounds.Contains(start)) && canPlace(start)) return start;

    std::vector<std::pair<float, Vec3Int>> ring;
    for (int radius = 1; radius <= std::max(size.x, size.y); ++radius) {
        ring.clear();
        for (int dx = -radius; dx <= radius; ++dx) {
            const int step = std::abs(dx) == radius ? 1 : 2 * radius;
            for (int dy = -radius; dy <= radius; dy += step) {
                const Vec3Int cell = start + Vec3Int(dx, dy, 0);
                if (searchBounds.Contains(cell)) ring.emplace_back(distance(start, cell), cell);
            }
        }
        // Only cells of one ring are compared, so with straight-line distance (3, 3) at 4.24 is
        // still tried before (4, 0) at 4. Equal distances keep the order of the walk.
        std::ranges::stable_sort(ring, {}, &std::pair<float, Vec3Int>::first);
        for (const auto& [apart, cell] : ring) {
            if (canPlace(cell)) return cell;
        }
    }
    return std::nullopt;
}

Vec3Int TilePlacementNearestCellSearch::ClampToBounds(Vec3Int cell, const CellBounds& bounds) {
    return {Clamp(cell.x, bounds.Min.x, bounds.Max.x - 1), Clamp(cell.y, bounds.Min.y, bounds.Max.y - 1), cell.z};
}

}  // namespace qm
