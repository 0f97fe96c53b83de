/*
 * Checks what may stand where in a town, how that shows in the save and on the walking mesh, and
 * how a load copes with damaged records or with the snapshot of a visit. Nearly all of it runs on
 * the bare 30 by 30 ground of PlainTown, so footprints can be worked out by hand from an origin
 * and a size. Tests of placing start with the town loaded; tests of loading put records into the
 * save first and then call LoadTown, which reads them. The last test turns to the shipped town.
 */
#include <climits>

#include "engine/navigation/Navigation.h"
#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/progress/TownBounds.h"
#include "town/placement/IsometricBlockShape.h"
#include "town/scene/TownRenderContext.h"
#include "town/scene/TownSimSceneController.h"
#include "town/scene/VisitTownSource.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

// The constructor loads the town, so a body starts with empty ground and changes it by placing.
// Tests whose save must be filled before the load use a fixture without that call.
class PlacementTest : public PlainTown {
protected:
    PlacementTest() { LoadTown(); }

    static bool IsWalkable(int x, int y) {
        // Sampled within 0.05 of the cell's centre, so that open ground in a neighbouring cell
        // cannot answer for a blocked one.
        return Navigation::SamplePosition(Land().GetCellCenterWorld(Cell(x, y)), 0.05f).has_value();
    }
};

TEST_F(PlacementTest, AnObjectNeedsOpenGroundThatIsFreeOnItsOwnLayer) {
    // Flipped, the 3 by 1 bench covers 1 by 3: (5, 5), (5, 6) and (5, 7), which leaves (6, 5)
    // empty.
    ASSERT_TRUE(Place(Bench, 5, 5, true));
    EXPECT_EQ(IdAt(5, 7), Bench);
    EXPECT_EQ(IdAt(6, 5), 0);

    // A cushion covers 2 by 2 from its origin, here (4, 7) to (5, 8), and meets the bench on (5,
    // 7). From x = 19 it reaches the locked x = 20, and from y = 29 it reaches y = 30, past the
    // ground.
    EXPECT_FALSE(Place(Cushion, 4, 7));
    EXPECT_FALSE(Place(Cushion, 19, 5)) << "half in a locked region";
    EXPECT_FALSE(Place(Cushion, 5, 29)) << "half off the ground";
    EXPECT_FALSE(Place(Post, 0, 29)) << "scenery";
    // A floor is judged on its own layer, so it goes beneath the scenery on (0, 29) and beneath
    // the bench on (5, 6).
    EXPECT_TRUE(Place(Stones, 0, 29));
    EXPECT_TRUE(Place(Stones, 5, 6));
    // Moving the bench up by one cell would cover (5, 6) to (5, 8), two of which it holds itself.
    // They count as free when the origin to ignore is the bench's own, (5, 5); naming (9, 9)
    // excuses nothing.
    EXPECT_TRUE(Placement().CanPlaceIgnoringOrigin(OnTop, Cell(5, 6), {1, 3}, Cell(5, 5)));
    EXPECT_FALSE(Placement().CanPlaceIgnoringOrigin(OnTop, Cell(5, 6), {1, 3}, Cell(9, 9)));

    ASSERT_TRUE(Place(Tangle, 10, 10));
    // A placed bench can be cleared away for something else; a nature object and scenery cannot.
    EXPECT_TRUE(Placement().CanOccupyCellIfClearable(OnTop, Cell(5, 6)));
    EXPECT_FALSE(Placement().CanOccupyCellIfClearable(OnTop, Cell(10, 10)));
    EXPECT_FALSE(Placement().CanOccupyCellIfClearable(OnTop, Cell(0, 29)));

    // (5, 7) is not the origin, yet removing there takes the whole bench. The floor on (5, 6)
    // belongs to another layer and stays.
    EXPECT_TRUE(Placement().TryRemoveAtCell(Cell(5, 7)));
    EXPECT_FALSE(ObjectAt(5, 5));
    EXPECT_EQ(IdAt(5, 6, OnFloor), Stones);
    EXPECT_TRUE(Place(Cushion, 4, 7));
}

TEST_F(PlacementTest, CatsWalkRoundObjectsAndStepOutOfTheirWay) {
    // The cushion will cover (5, 5) to (6, 6), so two cats stand inside it and the one on (7, 5)
    // just outside. With the post on (4, 4), the covered cat is sent to (4, 5); the one that takes
    // no commands gets no destination.
    ObedientCat& covered = AddCat(5, 5);
    ObedientCat& busy = AddCat(6, 6);
    ObedientCat& beside = AddCat(7, 5);
    busy.Listens = false;
    ASSERT_TRUE(Place(Post, 4, 4));
    ASSERT_TRUE(Place(Cushion, 5, 5));
    EXPECT_EQ(covered.Destination, Land().GetCellCenterWorld(Cell(4, 5)));
    EXPECT_FALSE(busy.Destination || beside.Destination);

    EXPECT_TRUE(IsWalkable(5, 5)) << "the mesh is not built in the placing call";
    EXPECT_TRUE(RunUntil([] { return !IsWalkable(5, 5); }));
    Placement().TryRemoveAtCell(Cell(5, 5));
    // The tick lets the update for the removal get under way before the next object is placed. The
    // mesh must end up with both changes: if the later one were lost, (10, 10) would stay
    // walkable.
    Tick();
    ASSERT_TRUE(Place(Cushion, 10, 10)) << "while an update is on its way";
    EXPECT_TRUE(RunUntil([] { return IsWalkable(5, 5) && !IsWalkable(10, 10); }));
}

TEST_F(PlacementTest, AGapOfOneCellLetsCatsThroughAWall) {
    for (const bool runsAlongY : {false, true}) {
        // The second direction needs ground without the first wall, whose benches would stand in
        // its gap, on (10, 12) and (11, 12).
        LoadTown();
        // The wall runs over all 30 cells, and benches would be refused on x = 20 to 29 while that
        // region is locked.
        Land().UnlockRegion(1, false);
        const auto at = [&](int along, int across) { return runsAlongY ? Cell(across, along) : Cell(along, across); };
        // Waits for a new mesh before asking for the path, which would otherwise still be found on
        // the old one. Call it straight after a change to the ground, since without one no new
        // mesh comes.
        const auto pathAcross = [&] {
            const auto before = Navigation::Mesh();
            RunUntil([&] { return Navigation::Mesh() != before; });
            return Navigation::CalculatePath(Land().GetCellCenterWorld(at(3, 3)), Land().GetCellCenterWorld(at(3, 20)));
        };
        for (int along = 0; along < 30; ++along) {
            // Each bench lies across the wall: along x, the one at (0, 10) is flipped and covers
            // (0, 10) to (0, 12). That makes the wall three cells thick, and leaving out 12 makes
            // a passage one cell wide and three long.
            if (along != 12) Placement().TryPlaceByIndex(Bench, at(along, 10), !runsAlongY);
        }
        EXPECT_EQ(pathAcross().Status, NavPathStatus::Complete);
        ASSERT_TRUE(Placement().TryPlaceByIndex(Post, at(12, 11)));
        EXPECT_EQ(pathAcross().Status, NavPathStatus::Partial);
    }
}

TEST_F(PlacementTest, ARefusedBatchLeavesNoTrace) {
    const auto before = Placement().GetPlacedTileInfos();
    // The post wants (6, 6), which the cushion from (5, 5) covers. The clash is inside the batch
    // and not with the town, so it shows up only if entries are checked against one another.
    std::vector<TilePlacementRequest> batch{
        {Cushion, Cell(5, 5), false, {}, {}}, {Stones, Cell(5, 5), false, {}, {}}, {Post, Cell(6, 6), false, {}, {}}};
    EXPECT_FALSE(Placement().TryPlaceBatch(batch, true));
    EXPECT_TRUE(TestLog::TakeError("배치가 거부되었습니다. Id=1002, Origin=(6,6)"));
    EXPECT_EQ(Placement().GetPlacedTileInfos(), before);
    EXPECT_FALSE(ObjectAt(5, 5));

    // The same batch without the post fits, so the refusal left none of its cells taken.
    batch.pop_back();
    EXPECT_TRUE(Placement().TryPlaceBatch(batch, true));
}

TEST_F(PlacementTest, AutoPlacingSavesTheObjectAndGivesBackAKeptLevel) {
    // A post waits among the rewards with level 2 kept. The first one placed takes that level
    // over; the second finds nothing waiting and starts at level 1, and a floor has level 0.
    Save().PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, Post);
    Save().PendingRewards().back()->ApplyGrowthSnapshot(2);

    EXPECT_EQ(Placement().TryAutoPlace(Post, Cell(5, 5), 3), Cell(5, 5));
    const auto returned = Save().PlacedTiles().back();
    EXPECT_EQ(returned->Level, 2);
    EXPECT_EQ(returned->PaletteId, 3);

    // With (5, 5) taken, the next post lands in the ring of eight cells around it: the larger of
    // its two offsets is 1.
    const Vec3Int next = Placement().TryAutoPlace(Post, Cell(5, 5)).value();
    EXPECT_EQ(std::max(std::abs(next.x - 5), std::abs(next.y - 5)), 1);
    EXPECT_EQ(Save().PlacedTiles().back()->Level, 1);

    EXPECT_EQ(Placement().TryAutoPlace(Stones, Cell(5, 5)), Cell(5, 5));
    EXPECT_EQ(Save().PlacedTiles().back()->Level, 0);
    EXPECT_EQ(ObjectAt(5, 5)->TileInstanceId(), returned->InstanceId) << "the floor beneath has a record of its own";
}

TEST_F(PlacementTest, ANewObjectKeepsOffTheGroundKeptClear) {
    const Vec3Int cushion = Placement().TryAutoPlace(Cushion, Cell(16, 25)).value();
    // Two ranges overlap when neither ends before the other begins. An origin of (14, 24) reaches
    // (15, 25) and would meet the kept ground; (18, 25) would not, as 18 is past 17.
    const bool meetsIt = cushion.x <= 17 && cushion.x + 1 >= 15 && cushion.y <= 26 && cushion.y + 1 >= 25;
    EXPECT_FALSE(meetsIt) << cushion.x << "," << cushion.y;
    EXPECT_TRUE(Place(Post, 16, 25)) << "by hand, or from the save";
}

TEST_F(PlacementTest, ALockedRegionHasASizeAndFadesAwayWhenItOpens) {
    // Region 2 is 4 by 4 cells, each a diamond 1 wide and 0.5 high: (4 + 4) * 0.5 = 4 across and
    // (4 + 4) * 0.25 = 2 high. Its middle is the corner (52, 52), at x = 0 and y = (52 + 52) *
    // 0.25 = 26.
    EXPECT_EQ(Land().TryGetRegionBlockWorldSize(2), Vec2(4, 2));
    EXPECT_EQ(Land().TryGetRegionBlockCenterWorld(2), Vec3(0, 26, 0));

    bool isGone = false;
    // The ground opens within the call, so the post can stand at once. The fade goes on after
    // that, and its callback comes between 0.4 and 0.6 seconds.
    Land().UnlockRegion(1, true, [&] { isGone = true; });
    EXPECT_TRUE(Place(Post, 25, 5));
    EXPECT_FALSE(Land().TryGetRegionBlockCenterWorld(1));
    RunFor(0.4f);
    EXPECT_FALSE(isGone);
    RunFor(0.2f);
    EXPECT_TRUE(isGone);
}

TEST(IsometricBlockShapeTest, OnlyTheOuterEdgesMoveIn) {
    const Vec2 cell(1, 0.5f);
    // The edges of this diamond lie 0.2236 from its centre, so an inset of 0.1 leaves (0.2236 -
    // 0.1) / 0.2236 = 0.553 of it. An inset of 5 would turn the cell inside out; the scale stops
    // at 0.2 instead.
    EXPECT_NEAR(IsometricBlockShape::BuildCellMatrix({0, 0}, {1, 1}, cell, 0.1f).X.x, 0.553f, 1e-3f);
    EXPECT_NEAR(IsometricBlockShape::BuildCellMatrix({0, 0}, {1, 1}, cell, 5).Y.y, 0.2f, 1e-5f);

    const Affine2 first = IsometricBlockShape::BuildCellMatrix({0, 0}, {3, 1}, cell, 0.1f);
    // The middle of the edge between the first cell and the second. It has to stay put, or a seam
    // would open inside the block, while the opposite edge is an outer one and moves in.
    const Vec2 sharedEdge(0.25f, 0.125f);
    EXPECT_NEAR(glm::distance(first * sharedEdge, sharedEdge), 0, 1e-5f);
    EXPECT_LT(glm::length(first * -sharedEdge), glm::length(sharedEdge) - 0.1f);
}

using TownLoadTest = PlainTown;

TEST_F(TownLoadTest, ADamagedSaveIsRepairedWithNoObjectLost) {
    // The bench from (6, 6) runs into the cushion, which covers (5, 5) to (6, 6). The other three
    // cannot stand at all: one is far off the ground, where INT_MAX + 1 would not even fit an int,
    // one is in the locked region and one has an unknown id.
    const auto first = PlaceTile(Cushion, 5, 5);
    const auto overlapping = PlaceTile(Bench, 6, 6);
    PlaceTile(Post, INT_MAX, INT_MIN);
    PlaceTile(Stones, 25, 5);
    PlaceTile(777777, 10, 10);
    LoadTown();

    EXPECT_EQ(Save().PlacedTiles(), (std::vector{first, overlapping}));
    EXPECT_EQ(ObjectAt(5, 5)->TileInstanceId(), first->InstanceId);
    EXPECT_EQ(ObjectAt(overlapping->CellX, overlapping->CellY)->TileInstanceId(), overlapping->InstanceId);
    // The load writes the new cell into the bench's own record, one step from where it was.
    EXPECT_EQ(std::max(std::abs(overlapping->CellX - 6), std::abs(overlapping->CellY - 6)), 1);
    std::vector<int> waiting;
    for (const auto& reward : Save().PendingRewards()) waiting.push_back(reward->Index);
    EXPECT_EQ(waiting, (std::vector{Post, Stones, 777777}));

    // Loading a repaired save must change nothing, or the same objects would be handed out as
    // rewards again at the next load.
    const std::string repaired = Save().SerializeDomain(SaveDomain::Town);
    LoadTown();
    EXPECT_EQ(Save().SerializeDomain(SaveDomain::Town), repaired);
    EXPECT_EQ(Save().PendingRewards().size(), 3u);
}

TEST_F(TownLoadTest, WhenEverythingFailsTheSaveIsLeftAlone) {
    // x = 100 is off the ground, so not one record can be placed. Unlike the mixed save above,
    // such a save keeps its records and hands out no rewards.
    for (int y = 0; y < 3; ++y) PlaceTile(Post, 100, y);
    LoadTown();
    EXPECT_TRUE(TestLog::TakeError("저장 배치 3건이 전부 실패"));
    EXPECT_EQ(Save().PlacedTiles().size(), 3u);
    EXPECT_TRUE(Save().PendingRewards().empty());
}

TEST_F(TownLoadTest, AFacilityThatFailsIsNeverAReward) {
    // This post does stand, which keeps the load from counting as one where everything failed.
    PlaceTile(Post, 1, 1);
    PlaceTile(Porch, INT_MAX, 0);
    // Of two records of one facility the later is kept. It stays in the save though it has no
    // place to stand, and is not turned into a reward.
    const auto kept = PlaceTile(Porch, INT_MAX, 5);
    LoadTown();
    EXPECT_TRUE(TestLog::TakeError("Removed duplicate RegionPreset"));
    EXPECT_TRUE(TestLog::TakeError("kept in PlacedTiles for retry"));
    EXPECT_EQ(Save().PlacedTiles().size(), 2u);
    EXPECT_EQ(Save().PlacedTiles().back(), kept);
    EXPECT_TRUE(Save().PendingRewards().empty());
}

class RegionPresetTest : public PlainTown {
protected:
    // Three presets of region 1. The porch belongs on (22, 8) but is previewed on (25, 8); the
    // other two leave the preview columns blank and are previewed where they belong.
    RegionPresetTest() : PlainTown("1,4002,22,2,,\n1,4003,22,8,25,8\n1,9000,22,14,,") {}
};

TEST_F(RegionPresetTest, PreviewsAreGreyAndOutOfReachUntilTheRegionIsBought) {
    LoadTown();
    // With a cat ready to be sent, a refusal below can only come from the preview.
    AddCat(5, 5);
    for (const Vec3Int cell : {Cell(22, 2), Cell(25, 8), Cell(22, 14)}) {
        EXPECT_EQ(ArtAt(cell.x, cell.y).Properties().Grayscale, 1);
        EXPECT_FALSE(Placement().TryAssignPlacedTileObjectToAvailableCat(cell));
    }
    EXPECT_TRUE(Save().PlacedTiles().empty());

    Save().SetCoin(1000);
    // The purchase goes into the save first, then the land opens, then the presets become real
    // objects with records of their own.
    ASSERT_TRUE(GameLogic::RegionUnlock().TryUnlockRegion(Save(), 1));
    Land().UnlockRegion(1, false);
    Placement().HandleRegionUnlocked(1);
    EXPECT_EQ(IdAt(25, 8), 0);
    for (const Vec3Int cell : {Cell(22, 2), Cell(22, 8), Cell(22, 14)}) {
        EXPECT_EQ(ArtAt(cell.x, cell.y).Properties().Grayscale, 0);
        EXPECT_TRUE(Save().Town().FindPlacement(ObjectAt(cell.x, cell.y)->TileInstanceId()));
        EXPECT_TRUE(Placement().TryAssignPlacedTileObjectToAvailableCat(cell));
    }
}

TEST_F(RegionPresetTest, AVisitShowsOnlyTheOtherTownAndLeavesNothingBehind) {
    PlaceTile(Bench, 5, 5);
    VisitDataDto visit;
    // The post wants the bench's first cell and is dropped, which leaves two objects. Of the three
    // cats only the last has a known id, and its name keeps its index in the snapshot, 2.
    visit.Tiles = {{.TileObjectId = Bench, .CellX = 5, .CellY = 5, .IsFlipped = true},
                   {.TileObjectId = Post, .CellX = 5, .CellY = 5},
                   {.TileObjectId = Porch, .CellX = 10, .CellY = 10}};
    visit.Cats.resize(3);
    visit.Cats[2].CatId = 1000;
    const auto source = std::make_shared<VisitTownSource>(visit);
    EXPECT_EQ(source->Cats().at(0).InstanceId, "visit_2");

    Tick();
    const auto revision = Save().Revision();
    // The next load takes the pending source and shows it in place of the save; the load after
    // that finds none and returns to the player's own town.
    TownRenderContext::SetPending(source);
    LoadTown();
    EXPECT_FALSE(TownRenderContext::IsInteractiveContext());
    EXPECT_EQ(Placement().GetPlacedTileInfos().size(), 2u);
    EXPECT_TRUE(ObjectAt(5, 5)->IsFlippedX()) << "though the player's own bench on that cell is not";
    EXPECT_EQ(Save().Revision(), revision);
    const Subscription facility = ObjectAt(10, 10)->OnTapped.Watch([] { ADD_FAILURE(); });
    EXPECT_TRUE(ObjectAt(10, 10)->RaiseTapped());

    LoadTown();
    EXPECT_TRUE(TownRenderContext::IsInteractiveContext());
    EXPECT_FALSE(ObjectAt(5, 5)->IsFlippedX());
    EXPECT_FALSE(ObjectAt(10, 10));
}

TEST_F(RegionPresetTest, AVisitShowsNoMoreThanATownCanHoldWhateverItsSnapshotSays) {
    VisitDataDto visit;
    visit.Cats.resize(10000, {.CatId = 1000});
    visit.Cats[0].CatId = 0;
    visit.Tiles.resize(7000, {.TileObjectId = Cushion, .CellX = 6, .CellY = 5});
    // 987 and -1 are no regions of this town and the second 2 is a repeat. What remains keeps its
    // order: 0, 2, 1.
    visit.UnlockedRegions = {0, 987, 2, -1, 2, 1};
    const VisitTownSource source(visit);

    const auto cats = source.Cats();
    ASSERT_EQ(std::ssize(cats), TownBounds::MostCats());
    EXPECT_EQ(cats.front().InstanceId, "visit_1") << "the ids still count every cat of the snapshot";
    EXPECT_EQ(std::ssize(source.PlacedTiles()), TownBounds::MostPlacements());
    EXPECT_EQ(source.UnlockedRegions(), (std::vector{0, 2, 1}));
}

TEST_F(RegionPresetTest, AnotherPlayersSnapshotIsReadAsUntrusted) {
    // Published by another client: nothing in it may stop the town from loading.
    VisitDataDto visit;
    // Two of these can stand, the bench and the porch. The others have an unknown or negative id,
    // lie off the ground, reach past its edge from y = 29, or run into the bench, which covers (5,
    // 5) to (7, 5).
    visit.Tiles = {{.TileObjectId = 987654, .CellX = 3, .CellY = 3},
                   {.TileObjectId = Cushion, .CellX = 100000, .CellY = -100000},
                   {.TileObjectId = Cushion, .CellX = 5, .CellY = 29},
                   {.TileObjectId = Bench, .CellX = 5, .CellY = 5, .Level = 9999},
                   {.TileObjectId = Cushion, .CellX = 6, .CellY = 5},
                   {.TileObjectId = -4, .CellX = 8, .CellY = 8},
                   {.TileObjectId = Porch, .CellX = 10, .CellY = 10}};
    visit.UnlockedRegions = {0, 987, -1};
    visit.Cats = {{.CatId = 987654}, {.CatId = 1000, .EquippedSkinIds = {-1, 987654}}};
    const int placedBefore = static_cast<int>(Save().PlacedTiles().size());
    const auto revision = Save().Revision();

    TownRenderContext::SetPending(std::make_shared<VisitTownSource>(visit));
    LoadTown();
    EXPECT_EQ(Placement().GetPlacedTileInfos().size(), 2u) << "the bench and the porch";
    EXPECT_EQ(IdAt(5, 5), Bench);
    EXPECT_EQ(IdAt(10, 10), Porch);
    EXPECT_EQ(IdAt(3, 3), 0);
    EXPECT_EQ(Save().Revision(), revision);
    EXPECT_EQ(static_cast<int>(Save().PlacedTiles().size()), placedBefore);

    LoadTown();
    EXPECT_TRUE(TownRenderContext::IsInteractiveContext());
}

TEST_F(TownTest, TheShippedTownStandsWithItsSimulationLoadedOnce) {
    LoadTown();
    EXPECT_TRUE(Placement().IsLoaded());
    EXPECT_TRUE(Navigation::SamplePosition(Land().GetCellCenterWorld({-23, -3, 0}), 1));
    // What another player's town may show is bounded by this land.
    const Tilemap& ground = *Land().GroundTilemap();
    int cells = 0;
    // Max is exclusive, and HasTile adds 1 for a cell that has ground.
    for (int x = ground.CellBounds().Min.x; x < ground.CellBounds().Max.x; ++x) {
        for (int y = ground.CellBounds().Min.y; y < ground.CellBounds().Max.y; ++y) cells += ground.HasTile({x, y, 0});
    }
    EXPECT_EQ(cells, TownBounds::LandCells);

    Await(TownSimSceneController::LoadAsync());
    // Loaded twice and unloaded once: loads are not counted, so a single unload is enough.
    Await(TownSimSceneController::LoadAsync());
    EXPECT_TRUE(TownSimSceneController::IsLoaded());
    Await(TownSimSceneController::UnloadAsync());
    EXPECT_FALSE(TownSimSceneController::IsLoaded());
}

}  // namespace
}  // namespace qm
