/*
 * Turns a grid into world points for four short arrows around the centre and a loop along the
 * edge.
 */
#include "puzzle/catplay/MouseToyLevelGenerator.h"

namespace qm {
namespace {

constexpr int CenterArrowTailOffsetCells = 1;
constexpr int CenterArrowHeadOffsetCells = 2;

// Each side skips the corner already added: last = (2, 2) gives 3 + 2 + 2 + 1 = 8 cells. Without
// repeats only if the board has two rows and two columns or more.
std::vector<Vec2Int> PerimeterCells(Vec2Int last) {
    std::vector<Vec2Int> cells;
    for (int x = 0; x <= last.x; ++x) cells.emplace_back(x, 0);
    for (int y = 1; y <= last.y; ++y) cells.emplace_back(last.x, y);
    for (int x = last.x - 1; x >= 0; --x) cells.emplace_back(x, last.y);
    for (int y = last.y - 1; y >= 1; --y) cells.emplace_back(0, y);
    return cells;
}

}  // namespace

MouseToyLevelData MouseToyLevelGenerator::Generate(const CatPlayGrid& grid) {
    MouseToyLevelData level;
    for (const Vec2Int direction : {Vec2Int(0, 1), Vec2Int(-1, 0), Vec2Int(0, -1), Vec2Int(1, 0)}) {
        level.ArrowPoints.push_back({grid.ToWorld(grid.CenterCell() + direction * CenterArrowHeadOffsetCells),
                                     grid.ToWorld(grid.CenterCell() + direction * CenterArrowTailOffsetCells)});
    }
    level.PerimeterPath = grid.ToWorld(PerimeterCells(grid.Size - 1));
    // A single point makes no loop, so GuidePath then stays empty.
    if (level.PerimeterPath.size() >= 2) {
        level.GuidePath = level.PerimeterPath;
        level.GuidePath.push_back(level.PerimeterPath.front());
    }
    return level;
}

}  // namespace qm
