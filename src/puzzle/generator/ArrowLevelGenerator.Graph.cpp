/*
 * Works out which arrows block which, and whether they can all leave the board. Each arrow's
 * launch line is walked over a grid of cell holders to build the graph, and ClearingOrder() then
 * peels off unblocked arrows one after another. Arrows in a ring, or behind one, never come free,
 * so an order shorter than the graph means a cycle.
 */
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "puzzle/generator/ArrowGeometry.h"

namespace qm {

// `graph[a]` lists the arrows that must wait for `a`, not those that `a` waits for.
ArrowDependencyGraph ArrowLevelGenerator::BuildDependencyGraph(const std::vector<ArrowPoints>& arrows) {
    Vec2Int low(std::numeric_limits<int>::max()), high(std::numeric_limits<int>::min());
    for (const ArrowPoints& arrow : arrows) {
        for (const Vec2Int cell : arrow) {
            low = glm::min(low, cell);
            high = glm::max(high, cell);
        }
    }
    ArrowDependencyGraph graph(arrows.size());
    if (low.x > high.x) return graph;

    const Vec2Int size = high - low + 1;
    const auto indexOf = [&](Vec2Int cell) { return static_cast<size_t>(cell.y - low.y) * size.x + (cell.x - low.x); };
    const int count = static_cast<int>(arrows.size());
    std::vector<int> holders(static_cast<size_t>(size.x) * size.y, -1);
    // Runs backwards so that the lowest index wins a cell held by several arrows.
    for (int i = count - 1; i >= 0; --i) {
        for (const Vec2Int cell : arrows[i]) holders[indexOf(cell)] = i;
    }

    for (int i = 0; i < count; ++i) {
        const Vec2Int step = ArrowGeometry::LaunchDirection(arrows[i]);
        // Without a direction the walk below would never leave its cell.
        if (step == Vec2Int(0)) continue;
        for (Vec2Int at = arrows[i][0] + step; glm::clamp(at, low, high) == at; at += step) {
            const int holder = holders[indexOf(at)];
            if (holder < 0 || holder == i) continue;
            // Arrows are handled in rising order, so comparing with the last entry is enough to
            // prevent duplicates.
            if (graph[holder].empty() || graph[holder].back() != i) graph[holder].push_back(i);
        }
    }
    return graph;
}

std::vector<int> ArrowLevelGenerator::CountBlockers(const ArrowDependencyGraph& graph) {
    std::vector<int> blockers(graph.size());
    for (const auto& blockedArrows : graph) {
        for (const int blocked : blockedArrows) ++blockers[blocked];
    }
    return blockers;
}

std::vector<int> ArrowLevelGenerator::ClearingOrder(const ArrowDependencyGraph& graph) {
    std::vector<int> blockers = CountBlockers(graph);
    std::vector<int> order;
    for (int i = 0; i < std::ssize(graph); ++i) {
        if (blockers[i] == 0) order.push_back(i);
    }
    // `order` is also the queue: it grows while it is being read.
    for (size_t next = 0; next < order.size(); ++next) {
        for (const int blocked : graph[order[next]]) {
            if (--blockers[blocked] == 0) order.push_back(blocked);
        }
    }
    return order;
}

bool ArrowLevelGenerator::HasCycle(const ArrowDependencyGraph& graph) {
    return ClearingOrder(graph).size() < graph.size();
}

}  // namespace qm
