#pragma once

#include <limits>
#include <vector>

#include "data/types/GameItem.h"

namespace qm {

/// A part of the town that is bought as a whole.
struct RegionData {
    int Index = 0;
    int CatCapacity = 0;  ///< The cats that it makes room for; -1 for any number.
    GameItemType UnlockCostType = GameItemType::Coin;
    int UnlockCostAmount = 0;
    std::vector<int> AdjacentRegionIndices{};

    bool HasUnlimitedCatCapacity() const { return CatCapacity < 0; }
};

/// A tile object that comes with a region, and where it waits while the region is locked.
struct RegionPresetTileData {
    static constexpr int UnsetCoordinate = std::numeric_limits<int>::min();

    int RegionId = 0;
    int TileObjectId = 0;
    int GridX = 0;
    int GridY = 0;
    int PreviewGridX = 0;
    int PreviewGridY = 0;

    bool HasSeparatePreviewCell() const { return PreviewGridX != GridX || PreviewGridY != GridY; }
};

}  // namespace qm
