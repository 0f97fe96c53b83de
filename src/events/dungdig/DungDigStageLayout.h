#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/OrderedMap.h"

namespace qm {

struct DungDigPoopData;
struct DungDigStageData;

/// One buried piece: a full rectangle of cells.
struct DungDigPoopPlacement {
    int Serial = 0;
    int PoopDataIndex = 0;
    int OriginX = 0;
    int OriginY = 0;
    int Width = 1;
    int Height = 1;
    /// In ascending order; cell (x, y) is x + y times the grid's width.
    std::vector<int> CellIndices;
};

/// Where a stage's pieces lie. A save keeps only which cells were dug, so a layout must come out the same on every run
/// and every device: nothing in how it is generated may change.
struct DungDigStageLayout {
    static constexpr int MaxLayoutAttempts = 32;

    /// None, with a logged error, when the pieces cannot be fitted.
    static std::optional<DungDigStageLayout> Generate(int periodSeed, const DungDigStageData& stage,
                                                      const OrderedMap<int, DungDigPoopData>& poopsByIndex);
    static int MixSeed(int periodSeed, int stage);
    static std::vector<int> ParsePoopIndices(std::string_view raw);

    int TotalCells() const { return GridWidth * GridHeight; }
    /// -1 for a bare cell.
    int GetPlacementSerialAt(int cellIndex) const;
    const DungDigPoopPlacement* GetPlacement(int serial) const;

    int Stage = 0;
    int GridWidth = 0;
    int GridHeight = 0;
    /// By serial.
    std::vector<DungDigPoopPlacement> Placements;
};

}  // namespace qm
