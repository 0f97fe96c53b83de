/*
 * Checks how town objects claim cells, how a nearby free cell is found, how groups and theme
 * packages move as one, and how overlapping objects are ordered in depth. The searches take their
 * free-cell rule as a lambda, so the expected cells can be worked out by hand. Occupancy is kept
 * per layer, while searches and clamping share one small set of bounds.
 */
#include <gtest/gtest.h>

#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "support/TestSupport.h"
#include "town/layout/ThemePackagePlacementLogic.h"
#include "town/layout/TileLayerOccupancy.h"
#include "town/layout/TileObjectDepthSorter.h"
#include "town/layout/TileObjectGroupLayout.h"
#include "town/layout/TilePlacement.h"

namespace qm {
namespace {

using enum TileObjectLayer;
namespace Theme = ThemePackagePlacementLogic;

// The second triple is a size, so the cells run from 0 to 9 on x and y, and x = 10 already lies
// outside.
const CellBounds TenByTen{{0, 0, 0}, {10, 10, 1}};

TEST(TileLayerOccupancy, AnyCellFindsAndFreesTheWholeObjectOnItsOwnLayer) {
    TileLayerOccupancy town;
    // The bench covers x 2 to 4 at y 2. The rug has a zero size but still claims its origin cell,
    // under the bench on another layer.
    const TilePlacementEntry bench{1, {2, 2, 0}, {3, 1}}, rug{2, {3, 2, 0}, {0, 0}};
    town.Occupy(Object, bench);
    town.Occupy(Floor, rug);

    EXPECT_EQ(town.GetEntries(Object), std::vector{bench});
    EXPECT_FALSE(town.TryGetEntryByOrigin(Object, {3, 2, 0}));
    // A 2 by 2 footprint at (4, 1) reaches (4, 2), the bench's last cell. Passing the bench's
    // origin leaves that entry out of the check, so an object can overlap its own cells.
    EXPECT_FALSE(town.IsFootprintFree(Object, {4, 1, 0}, {2, 2}));
    EXPECT_TRUE(town.IsFootprintFree(Object, {4, 1, 0}, {2, 2}, bench.Origin));
    EXPECT_EQ(town.Release(Object, {4, 2, 7}), bench);
    EXPECT_TRUE(town.IsFootprintFree(Object, bench.Origin, bench.Size));
    EXPECT_EQ(town.TryGetOccupant(Floor, rug.Origin), rug);
}

TEST(NearestCellSearch, RingsGrowFromTheNearestCellInsideTheBounds) {
    using TilePlacementNearestCellSearch::TryFind;
    EXPECT_EQ(TryFind({-50, 4, 0}, TenByTen, [](Vec3Int) { return true; }), Vec3Int(0, 4, 0));
    EXPECT_EQ(TryFind({5, 5, 0}, TenByTen, [](Vec3Int cell) { return cell.y >= 7; }), Vec3Int(3, 7, 0));
    EXPECT_FALSE(TryFind({5, 5, 0}, TenByTen, [](Vec3Int cell) { return cell.x >= 10; }));
}

TEST(NearestCellSearch, TriesEachRingNearestFirstAsTheScreenShowsIt) {
    using TilePlacementNearestCellSearch::TryFindNearest;
    // The town's cells as drawn: a step along x goes up and right, one along y up and left.
    const auto onScreen = [](Vec3Int from, Vec3Int to) {
        const Vec3Int step = to - from;
        // From (5, 5), the step to (6, 7) measures about 1.80, to (7, 7) 2.0, to (5, 7) 2.24 and
        // to (3, 7) 4.0, so (6, 7) wins its ring.
        return glm::length(Vec2(step.x - step.y, (step.x + step.y) * 0.5f));
    };
    const auto aboveSix = [](Vec3Int cell) { return cell.y >= 7; };
    // The plain search takes the ring's first corner, (3, 7), far to the left; (6, 7) lies just above.
    EXPECT_EQ(TryFindNearest({5, 5, 0}, TenByTen, aboveSix, onScreen), Vec3Int(6, 7, 0));
    EXPECT_EQ(TryFindNearest({5, 8, 0}, TenByTen, aboveSix, onScreen), Vec3Int(5, 8, 0));
    EXPECT_FALSE(TryFindNearest({5, 5, 0}, TenByTen, [](Vec3Int cell) { return cell.x >= 10; }, onScreen));
}

TEST(TileObjectGroupLayout, MovesOverItsOwnCellsAndStaysInBounds) {
    const TileObjectGroupLayout group({{1, {2, 0, 3}, {1, 1}}, {2, {3, 0, 0}, {2, 1}}});
    const auto onlyFiveIsFree = [](TileObjectLayer, Vec3Int cell) { return cell.x == 5; };
    EXPECT_EQ(group.Size(), Vec2Int(3, 1));
    // The group covers x 2 to 4. Moved by 1 it needs 3, 4 and 5, of which 3 and 4 are its own;
    // moved by 2 it needs 6, which is neither free nor its own.
    EXPECT_TRUE(group.IsPlaceable({1, 0, 0}, onlyFiveIsFree));
    EXPECT_FALSE(group.IsPlaceable({2, 0, 0}, onlyFiveIsFree));
    EXPECT_EQ(group.ClampDelta({-5, 20, 0}, TenByTen), Vec3Int(-2, 9, 0));
    EXPECT_EQ(group.ClampDelta({9, 0, 0}, TenByTen), Vec3Int(5, 0, 0));
}

TEST(ThemePackage, IsLaidOutSearchedForAndBrokenUp) {
    const TileObjectThemeMemberData rows[] = {{.TileObjectId = 1, .GridX = 5, .GridY = 7, .IsFlipped = true},
                                              {.TileObjectId = 0, .GridX = 6, .GridY = 9}};
    const auto blueprint =
        *Theme::TryBuildBlueprint(1, rows, [](int id) { return Theme::TileObjectShape{Object, {1, id + 1}}; });
    // The flip turns the first member from 1 by 2 into 2 by 1. The members then span x 5 to 6 and
    // y 7 to 9, and cells count from that corner, (5, 7).
    EXPECT_EQ(blueprint.Size, Vec2Int(2, 3));
    EXPECT_EQ(blueprint.GetOccupiedCells({}).at(1).Cell, Vec3Int(1, 0, 0));
    EXPECT_EQ(Theme::ClampAnchorToBounds(blueprint, {20, 20, 0}, TenByTen), Vec3Int(8, 7, 0));

    const auto anchors = Theme::SearchAnchors(
        blueprint, Theme::BuildAnchorCandidates(TenByTen, {5, 5, 0}),
        [](TileObjectLayer, Vec3Int cell) { return cell.x >= 7; }, nullptr);
    EXPECT_EQ(anchors.ClearedAnchor, Vec3Int(5, 5, 0));
    // At (7, 3) the cells are (7, 3), (8, 3) and (8, 5), all with x of 7 or more. ClearedAnchor
    // stays at the start although its cells fail that test.
    EXPECT_EQ(anchors.TryGetStartAnchor(), Vec3Int(7, 3, 0));

    EXPECT_FALSE(Theme::TryBuildBlueprint(1, rows, Theme::ResolveShapeFromGameData));
    EXPECT_TRUE(TestLog::TakeError("TileObjectId=1"));

    PlayerSaveData save;
    EXPECT_TRUE(Theme::TryExpandPendingToMemberRewards(save, 1, rows));
    ASSERT_EQ(save.PendingRewards().size(), 1u);
    EXPECT_EQ(save.PendingRewards()[0]->PaletteId, PaintPaletteIds::Original);
}

TEST(TileObjectDepthSorter, PushesBackOnlyWhatStandsBehindSomething) {
    using TileObjectDepthSorter::Entry;
    // An entry's own depth is the sum of x and y over its first and last cells: 1 by 6 at (0, 0)
    // gives 5. The cell at (1, 0) has 2 but stands behind, so it becomes 6. In the fifth case the
    // two do not overlap across the screen, so 80 stays.
    const std::pair<std::vector<Entry>, std::vector<int>> cases[] = {
        {{{{0, 0, 0}, {1, 6}}, {{1, 0, 0}, {1, 1}}}, {5, 6}},
        {{{{-1, -1, 0}, {1, 6}}, {{0, 0, 0}, {1, 1}}}, {1, 2}},
        {{{{0, 1, 0}, {1, 1}}, {{1, 0, 0}, {1, 1}}}, {2, 2}},
        {{{{2, 3, 0}, {1, 1}}, {{2, 3, 0}, {1, 1}}}, {10, 11}},
        {{{{0, 0, 0}, {1, 99}}, {{40, 0, 0}, {1, 1}}}, {98, 80}},
        {{{{3, 3, 0}, {1, 4}}, {{1, 3, 0}, {4, 2}}, {{2, 2, 0}, {1, 4}}}, {15, 12, 11}},
    };
    std::vector<int> depths;
    for (const auto& [entries, expected] : cases) {
        TileObjectDepthSorter::Resolve(entries, depths);
        EXPECT_EQ(depths, expected);
    }
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "3개"), 1);
}

}  // namespace
}  // namespace qm
