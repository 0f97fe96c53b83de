#pragma once

#include <span>
#include <vector>

#include "core/Math.h"

/// Orders the town's objects from front to back. By the depth of its centre alone, a long object would be drawn
/// wrongly against a small one at its near end. Depths are in half cells, and a larger one is farther away.
namespace qm::TileObjectDepthSorter {

inline constexpr int HalfCellsPerCell = 2;
/// Only objects in the same or neighbouring buckets are compared.
inline constexpr int BucketSizeCells = 16;

struct Entry {
    Entry(Vec3Int originCell, Vec2Int footprint)
        : MinX(originCell.x),
          MinY(originCell.y),
          MaxX(originCell.x + std::max(footprint.x, 1) - 1),
          MaxY(originCell.y + std::max(footprint.y, 1) - 1) {}

    int MinX, MinY, MaxX, MaxY;
};

inline int GetBaseDepthHalfCells(const Entry& entry) {
    return entry.MinX + entry.MaxX + entry.MinY + entry.MaxY;
}
inline int GetBaseDepthHalfCells(Vec3Int originCell, Vec2Int footprint) {
    return GetBaseDepthHalfCells(Entry(originCell, footprint));
}
inline bool IsInFrontOf(const Entry& a, const Entry& b) {
    return b.MaxX >= a.MinX && b.MaxY >= a.MinY;
}

/// Gives each entry a depth no less than its base depth and greater than that of every entry in front of it. Once
/// warm it allocates nothing. Main thread only.
void Resolve(std::span<const Entry> entries, std::vector<int>& resolvedDepths);

}  // namespace qm::TileObjectDepthSorter
