#pragma once

#include <vector>

#include "puzzle/catplay/CatPlayGrid.h"

namespace qm {

/// In world points, each arrow head first.
struct FishingRodLevelData {
    std::vector<std::vector<Vec2>> BlockerArrowPoints;
    /// The paw, left of the middle row.
    std::vector<Vec2> MainArrowPoints;
    /// The toy, right of it.
    Vec2 FishingRodTargetPosition{0, 0};
};

/// Fills the board between paw and toy with arrows picked from several generated levels. They tend to circle the
/// centre, and can always be cleared out of the paw's way.
class FishingRodLevelGenerator {
public:
    /// Gives fewer than `blockerCount` when no more fit.
    static FishingRodLevelData Generate(const CatPlayGrid& grid, int blockerCount, int seed);
};

}  // namespace qm
