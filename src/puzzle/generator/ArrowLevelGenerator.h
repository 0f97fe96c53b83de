#pragma once

#include <vector>

#include "puzzle/generator/ArrowGeneratorParams.h"

namespace qm {

/// For each arrow, in ascending order, the arrows whose way out it lies across.
using ArrowDependencyGraph = std::vector<std::vector<int>>;

/// Makes boards that can always be cleared. It has no state, so any thread may call it.
class ArrowLevelGenerator {
public:
    /// The same parameters, seed and exclusions give the same board.
    static ArrowGeneratorResult Generate(const ArrowGeneratorParams& parameters, int seed,
                                         const GridPointSet& excludedPoints = {});

    static ArrowDependencyGraph BuildDependencyGraph(const std::vector<ArrowPoints>& arrows);
    static bool HasCycle(const ArrowDependencyGraph& graph);
    /// An order in which the arrows can leave. Those caught in or behind a ring are missing from it.
    static std::vector<int> ClearingOrder(const ArrowDependencyGraph& graph);
    /// For each arrow, how many block it.
    static std::vector<int> CountBlockers(const ArrowDependencyGraph& graph);
};

}  // namespace qm
