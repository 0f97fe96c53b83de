/*
 * Plans arrows that enter from outside the board along a straight lane and then run once round a
 * ring about the centre. Generate picks one scale at which the rings fit, deals each arrow its own
 * ring and a side, and leaves the geometry to BuildPath. Every random choice comes from one seeded
 * source, so the order of the draws is part of the result: changing it changes the level a seed
 * gives.
 */
#include "puzzle/catplay/YarnLevelGenerator.h"

#include <numeric>

#include "core/Random.h"

namespace qm {
namespace {

constexpr float MinRingSpacingScale = 0.1f;
constexpr float MaxRingSpacingScale = 1;
constexpr float TightestRingSpacingScale = 0.02f;
constexpr float TravelLoopStepLengthByGridSpacing = 0.4f;
constexpr float OccupancyLoopStepLengthByGridSpacing = 0.2f;
constexpr int MinLoopSegmentCount = 16;
constexpr int MaxLoopSegmentCount = 320;
constexpr float SpawnMarginCells = 2.5f;

using enum YarnEntryDirection;
constexpr YarnEntryDirection EntryDirections[] = {North, South, East, West};
// Indexed by the value of YarnEntryDirection, so the two must keep the same order.
constexpr Vec2Int InwardDirections[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

std::vector<int> ShuffledIndices(int count, Random& random) {
    std::vector<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    random.Shuffle(indices);
    return indices;
}

std::vector<YarnEntryDirection> BalancedSides(int count, Random& random) {
    constexpr int SideCount = std::ssize(EntryDirections);
    // Shuffled first so that chance decides which sides get the extra arrows. With a count of 6,
    // two sides get 2 and two get 1; the second shuffle then mixes their order.
    const std::vector<int> luckiest = ShuffledIndices(SideCount, random);
    std::vector<YarnEntryDirection> sides;
    for (int i = 0; i < count; ++i) sides.push_back(EntryDirections[luckiest[i % SideCount]]);
    random.Shuffle(sides);
    return sides;
}

/// One full turn that ends on `start`.
std::vector<Vec2> CirclePoints(Vec2 center, Vec2 start, bool isClockwise, float step) {
    const float length = 2 * Pi * glm::distance(center, start);
    // A radius of 2 and a step of 0.4 give 12.57 / 0.4, rounded up to 32 points of 11.25 degrees
    // each.
    const int count = Clamp(CeilToInt(length / std::max(step, 0.01f)), MinLoopSegmentCount, MaxLoopSegmentCount);
    const float turn = (isClockwise ? -360.f : 360.f) / count;
    std::vector<Vec2> points;
    // Begins at 1 because the lane already ends on the start point, which would otherwise appear
    // twice.
    for (int i = 1; i <= count; ++i) points.push_back(center + Rotated(start - center, turn * i));
    return points;
}

/// Counts in the cells of a grid shrunk by `scale` about its centre, in which ring n has the radius n + 1.
/// `isPositive` chooses the right or upper of the two lanes that touch the ring from that side.
YarnArrowPathData BuildPath(const CatPlayGrid& grid, float scale, int ringOrder, YarnEntryDirection side,
                            bool isPositive) {
    const Vec2Int center = grid.CenterCell();
    const Vec2 centerPoint = grid.ToWorld(center);
    const auto toWorld = [&](Vec2Int cell) { return centerPoint + Vec2(cell - center) * scale * grid.Spacing; };

    const Vec2Int inward = InwardDirections[static_cast<int>(side)];
    // At right angles to the way in, which makes the lane touch the ring at the entry point
    // instead of cutting through it.
    const Vec2Int lane = glm::abs(Vec2Int(inward.y, inward.x)) * (isPositive ? 1 : -1);
    const Vec2Int entry = center + lane * (ringOrder + 1);
    const Vec2Int toEdge = side == North || side == East ? grid.Size - 1 - center : center;
    const int runLength = (inward.x == 0 ? toEdge.y : toEdge.x) + CeilToInt(SpawnMarginCells / scale);
    // At scale 1 with the centre at (3, 3) of a 7 by 7 board, ring 0 from the north on the
    // positive lane has its entry at (4, 3), a run of 3 + 3 = 6 and its head at (4, 9).
    const Vec2Int head = entry - inward * runLength;

    YarnArrowPathData path;
    path.RingOrder = ringOrder;
    path.EntryDirection = side;
    // Keeps the arrow moving the way it came: down the right side is clockwise, up the right side
    // is not. The wrong turn would make it double back at the entry.
    path.IsClockwise = isPositive == (side == North || side == West);
    const auto ring = [&](float step) {
        return CirclePoints(centerPoint, toWorld(entry), path.IsClockwise, step * grid.Spacing);
    };
    const std::vector<Vec2> loop = ring(TravelLoopStepLengthByGridSpacing);
    path.RingOccupancyWorldPoints = ring(OccupancyLoopStepLengthByGridSpacing);

    for (int i = 0; i <= runLength; ++i) path.GuidePath.push_back(toWorld(head + inward * i));
    path.GuidePath.insert(path.GuidePath.end(), loop.begin(), loop.end());
    // Leaves out the first point, where the head already is.
    path.TravelPath.assign(path.GuidePath.begin() + 1, path.GuidePath.end());
    // Head first, trailing straight away from the board, with one point more than the loop has.
    for (int i = 0; i <= std::ssize(loop); ++i) path.SpawnArrowPoints.push_back(toWorld(head - inward * i));
    return path;
}

}  // namespace

YarnLevelData YarnLevelGenerator::Generate(const CatPlayGrid& grid, int seed, int arrowCount, float ringSpacingScale) {
    if (grid.Size.x <= 0 || grid.Size.y <= 0) return {};
    const int count = std::max(arrowCount, 1);
    const float room = std::max((std::min(grid.Size.x, grid.Size.y) - 1) / 2.f, 1.f);
    const float wanted = Clamp(ringSpacingScale, MinRingSpacingScale, MaxRingSpacingScale);
    // On a 7 by 9 board room is 3, so 4 arrows bring a wanted scale of 1 down to 0.75, and the
    // outermost ring has a radius of 4 * 0.75 = 3 cells.
    const float scale = std::max(std::min(wanted, room / count), TightestRingSpacingScale);

    Random random(seed);
    // A permutation of 0 to count - 1, so no two arrows share a ring.
    const std::vector<int> orders = ShuffledIndices(count, random);
    const std::vector<YarnEntryDirection> sides = BalancedSides(count, random);
    YarnLevelData level;
    for (int i = 0; i < count; ++i)
        level.ArrowPathData.push_back(BuildPath(grid, scale, orders[i], sides[i], random.Next(2) == 0));
    return level;
}

}  // namespace qm
