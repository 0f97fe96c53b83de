/*
 * Tracks which arrows hold up which while a board grows, so that a placement closing a ring can be
 * refused beforehand. Each cell records its holder and the rays that cross it, from which the
 * direct relations of a new arrow are read; the reach rows hold the indirect ones. The commit
 * methods do not test for rings, so the matching test has to come first.
 */
#include "puzzle/generator/IncrementalGraph.h"

#include <algorithm>

#include "puzzle/generator/ArrowGeometry.h"

namespace qm {
namespace {

void AddOnce(std::vector<int>& arrows, int arrow) {
    if (std::ranges::find(arrows, arrow) == arrows.end()) arrows.push_back(arrow);
}

}  // namespace

// Every arrow takes two cells or more, which bounds their number.
IncrementalGraph::IncrementalGraph(Vec2Int gridSize)
    : _gridSize(gridSize),
      _cells(static_cast<size_t>(gridSize.x) * gridSize.y),
      _rowWords(_cells.size() / 2 / 64 + 1) {}

// Visits the cells from the one ahead of arrow[0] to the edge, going on past occupied ones. The
// launch direction must not be zero, as the walk ends only by leaving the grid.
template <class Visit>
void IncrementalGraph::WalkRay(std::span<const Vec2Int> arrow, Visit visit) {
    const Vec2Int step = ArrowGeometry::LaunchDirection(arrow);
    for (Vec2Int at = arrow[0] + step; at.x >= 0 && at.y >= 0 && at.x < _gridSize.x && at.y < _gridSize.y; at += step) {
        visit(_cells[IndexOf(at)]);
    }
}

// An arrow met in several cells is listed once. Both lists are overwritten by each call.
void IncrementalGraph::ComputeNewEdges(std::span<const Vec2Int> arrow) {
    _blockers.clear();
    _blocked.clear();
    WalkRay(arrow, [this](const Cell& cell) {
        if (cell.Holder != Nobody) AddOnce(_blockers, cell.Holder);
    });
    for (const Vec2Int cell : arrow) {
        for (const int other : _cells[IndexOf(cell)].Rays) AddOnce(_blocked, other);
    }
}

int IncrementalGraph::CountNewEdges(std::span<const Vec2Int> arrow) {
    ComputeNewEdges(arrow);
    return static_cast<int>(_blockers.size() + _blocked.size());
}

bool IncrementalGraph::TestCandidate(std::span<const Vec2Int> arrow) {
    ComputeNewEdges(arrow);
    // A ring through the new arrow needs something it blocks to hold up something that blocks it.
    // An arrow in both lists is caught too, since each reaches itself.
    for (const int blocked : _blocked) {
        for (const int blocker : _blockers) {
            if (Reaches(blocked, blocker)) return false;
        }
    }
    return true;
}

void IncrementalGraph::CommitArrow(std::span<const Vec2Int> arrow) {
    const int index = _arrowCount++;
    _reach.resize(_arrowCount * _rowWords);
    _reach[index * _rowWords + index / 64] = uint64_t{1} << (index % 64);

    // This runs before the cells are marked, or the arrow could find itself among its own
    // relations.
    ComputeNewEdges(arrow);
    for (const int blocked : _blocked) AddEdge(index, blocked);
    for (const int blocker : _blockers) AddEdge(blocker, index);
    for (const Vec2Int cell : arrow) _cells[IndexOf(cell)].Holder = index;
    WalkRay(arrow, [index](Cell& cell) { cell.Rays.push_back(index); });
}

// A longer tail only adds arrows that this one blocks. Its own ray is left out because it always
// reaches itself.
bool IncrementalGraph::TestExtendTail(int arrow, Vec2Int cell) const {
    return std::ranges::none_of(_cells[IndexOf(cell)].Rays,
                                [&](int other) { return other != arrow && Reaches(other, arrow); });
}

void IncrementalGraph::CommitExtendTail(int arrow, Vec2Int cell) {
    _cells[IndexOf(cell)].Holder = arrow;
    for (const int other : _cells[IndexOf(cell)].Rays) AddEdge(arrow, other);
}

// Everything that reaches the blocker takes over the whole row of the blocked arrow. If 0 holds up
// 1, adding 1 to 2 also sets bit 2 in the row of 0.
void IncrementalGraph::AddEdge(int blocker, int blocked) {
    if (Reaches(blocker, blocked)) return;
    for (int earlier = 0; earlier < _arrowCount; ++earlier) {
        if (!Reaches(earlier, blocker)) continue;
        for (size_t word = 0; word < _rowWords; ++word) {
            _reach[earlier * _rowWords + word] |= _reach[blocked * _rowWords + word];
        }
    }
}

}  // namespace qm
