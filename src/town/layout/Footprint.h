#pragma once

#include <algorithm>
#include <functional>

#include "core/Math.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm {

/// A cell of one of the town's two layers.
struct LayerCell {
    bool operator==(const LayerCell&) const = default;

    TileObjectLayer Layer = TileObjectLayer::Object;
    Vec3Int Cell;
};

using LayerCellPredicate = std::function<bool(TileObjectLayer, Vec3Int)>;

/// Whether `test` holds for every cell of a footprint, asked column by column at z = 0. A side below 1 counts as 1.
template <class Test>
bool AllFootprintCells(Vec3Int origin, Vec2Int size, Test test) {
    for (int x = 0; x < std::max(size.x, 1); ++x) {
        for (int y = 0; y < std::max(size.y, 1); ++y) {
            if (!test(Vec3Int(SaturatingAdd(origin.x, x), SaturatingAdd(origin.y, y), 0))) return false;
        }
    }
    return true;
}

template <class Visit>
void ForEachFootprintCell(Vec3Int origin, Vec2Int size, Visit visit) {
    AllFootprintCells(origin, size, [&](Vec3Int cell) {
        visit(cell);
        return true;
    });
}

inline bool FootprintContains(Vec3Int origin, Vec2Int size, Vec3Int cell) {
    const auto within = [](int64_t offset, int side) { return offset >= 0 && offset < std::max(side, 1); };
    return within(int64_t{cell.x} - origin.x, size.x) && within(int64_t{cell.y} - origin.y, size.y);
}

}  // namespace qm
