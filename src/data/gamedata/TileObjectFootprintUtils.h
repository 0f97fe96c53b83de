#pragma once

#include <algorithm>

#include "core/Math.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm {

namespace TileObjectFootprintUtils {

/// The cells covered along x and y: at least one each, and swapped when the object is flipped.
inline Vec2Int GetFootprintSize(int footprintX, int footprintY, bool isFlipped) {
    const int width = std::max(footprintX, 1);
    const int height = std::max(footprintY, 1);
    return isFlipped ? Vec2Int{height, width} : Vec2Int{width, height};
}

/// An unknown object covers one cell.
inline Vec2Int GetFootprintSize(const TileObjectData* data, bool isFlipped) {
    return data ? GetFootprintSize(data->FootprintX, data->FootprintY, isFlipped) : Vec2Int{1, 1};
}

/// Footprints that only touch do not overlap. Origins may come from a damaged save, so the sums are wide.
inline bool Overlaps(Vec2Int originA, Vec2Int sizeA, Vec2Int originB, Vec2Int sizeB) {
    const auto meet = [](long long a, int lengthA, long long b, int lengthB) {
        return a < b + lengthB && b < a + lengthA;
    };
    return meet(originA.x, sizeA.x, originB.x, sizeB.x) && meet(originA.y, sizeA.y, originB.y, sizeB.y);
}

}  // namespace TileObjectFootprintUtils

}  // namespace qm
