#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/Math.h"

namespace qm {

/// Who blocks whom on a board that is being built. It keeps, for each arrow, the set of all that wait for it directly
/// or through others, so that asking whether a placement would close a ring needs no search and no allocation.
class IncrementalGraph {
public:
    explicit IncrementalGraph(Vec2Int gridSize);

    /// How many blocking relations the arrow would add.
    int CountNewEdges(std::span<const Vec2Int> arrow);
    /// Whether the board could still be cleared with it.
    bool TestCandidate(std::span<const Vec2Int> arrow);
    /// Its index is the number of arrows committed before it.
    void CommitArrow(std::span<const Vec2Int> arrow);

    bool TestExtendTail(int arrow, Vec2Int cell) const;
    void CommitExtendTail(int arrow, Vec2Int cell);

private:
    static constexpr int Nobody = -1;

    struct Cell {
        int Holder = Nobody;
        /// The arrows whose way out leads over it.
        std::vector<int> Rays;
    };

    size_t IndexOf(Vec2Int cell) const { return static_cast<size_t>(cell.y) * _gridSize.x + cell.x; }
    template <class Visit>
    void WalkRay(std::span<const Vec2Int> arrow, Visit visit);
    /// Fills `_blockers` and `_blocked`.
    void ComputeNewEdges(std::span<const Vec2Int> arrow);
    bool Reaches(int from, int to) const { return _reach[from * _rowWords + to / 64] >> (to % 64) & 1; }
    void AddEdge(int blocker, int blocked);

    Vec2Int _gridSize;
    std::vector<Cell> _cells;
    int _arrowCount = 0;
    /// A row of bits for each arrow: itself and all that it holds up.
    size_t _rowWords;
    std::vector<uint64_t> _reach;
    std::vector<int> _blockers;
    std::vector<int> _blocked;
};

}  // namespace qm
