#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "core/Math.h"

namespace qm {

struct LevelDifficultyData;

/// An arrow's cells, head first; x grows to the right and y upward.
using ArrowPoints = std::vector<Vec2Int>;
using GridPointSet = std::unordered_set<Vec2Int>;

/// What the generator is asked to build. It raises limits that make no sense to the nearest that do.
struct ArrowGeneratorParams {
    /// The row's shape rules, on a grid of 0 by 0.
    static ArrowGeneratorParams FromLevelDifficultyData(const LevelDifficultyData& data);

    int GridSizeX = 0;
    int GridSizeY = 0;
    /// Mask pixels to a cell.
    float PixelToGridRatio = 1;
    int MinArrowLength = 2;
    /// Of a newly placed arrow; growing tails and merging may make one longer.
    int MaxArrowLength = 10;
    bool AllowTurn = false;
    float TurnChance = 0.25f;
    int MaxTurns = 2;
    int MinTurnSpacing = 1;
    /// Among equals, prefer the arrow that adds the fewest blocking relations rather than the most.
    bool PreferLowEdgeCandidate = true;
    /// No arrow may launch at the three by three block in the centre.
    bool ReserveCenterHeadRestriction = false;
    /// When above the minimum, a first pass places only arrows this long.
    int PreferMinArrowLength = 0;
};

/// A board.
struct ArrowGeneratorResult {
    int GridSizeX = 1;
    int GridSizeY = 1;
    std::vector<ArrowPoints> Arrows;
    /// How many cells the generator was allowed to use.
    int ValidPointCount = 0;
    /// Some arrows block each other in a ring, so the board cannot be cleared.
    bool HasCycle = false;
    /// The board's visible shape; none for a plain rectangle.
    std::optional<GridPointSet> MaskValidPoints;
    bool UsesMaskShape = false;
};

}  // namespace qm
