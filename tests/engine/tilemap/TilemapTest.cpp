/*
 * Checks an isometric tilemap twice over: first as numbers, through cell conversion, bounds and
 * outlines, then as pixels. The pixel tests install a white square or rectangle as art, build a
 * grid from XML, render with Look and sample colours with At, so Look has to run again after a
 * change to the map.
 */
#include "engine/tilemap/Tilemap.h"

#include "engine/render/ArtTest.h"

namespace qm {
namespace {

using TilemapTest = ArtTest;

TEST_F(TilemapTest, CellsAndPointsConvertBothWays) {
    const auto grid = Make(R"(<Grid position="10 0" scale="2"/>)")->GetComponent<Grid>();
    EXPECT_EQ(grid->GetCellCenterWorld({0, 0, 0}), Vec3(10, 0.5f, 0));
    EXPECT_EQ(grid->GetCellCenterWorld({1, 0, 0}), Vec3(11, 1, 0));
    EXPECT_EQ(grid->CellToWorld({0, 1, 0}), Vec3(9, 0.5f, 0));
    // The cell is 2 units wide at this scale, so a point 0.9 right of the centre is still inside
    // its diamond. Negative cells would expose rounding toward zero.
    for (const Vec3Int& cell : {Vec3Int(0, 0, 0), Vec3Int(-1, 0, 0), Vec3Int(7, -13, 0)}) {
        EXPECT_EQ(grid->WorldToCell(Vec2(grid->GetCellCenterWorld(cell)) + Vec2(0.9f, 0)), cell);
    }
}

TEST_F(TilemapTest, BoundsShrinkOnlyWhenCompressedAndOutlinesFollowTheMatrix) {
    const auto map = Make("<Tilemap/>")->GetComponent<Tilemap>();
    EXPECT_FALSE(map->CellBounds().Contains({0, 0, 0}));
    map->SetTile({0, 0, 0}, {});
    map->SetTile({3, -2, 0}, {});
    map->RemoveTile({3, -2, 0});
    // Removing the tile at (3, -2) leaves the box grown around it, so (3, 0) still counts as
    // inside until CompressBounds.
    EXPECT_TRUE(map->CellBounds().Contains({3, 0, 0}));
    EXPECT_FALSE(map->CellBounds().Contains({4, 0, 0}));
    map->CompressBounds();
    EXPECT_EQ(map->LocalBounds(), (Rect{{-0.5f, 0}, {0.5f, 0.5f}}));

    map->SetTileMatrix({0, 0, 0}, Affine2::Scale(Vec2(0.5f)));
    // The matrix works about the cell's centre (0, 0.25): the right corner (0.5, 0.25) comes in to
    // (0.25, 0.25).
    EXPECT_EQ(map->CellOutline({0, 0, 0})[1], Vec2(0.25f, 0.25f));
}

TEST_F(TilemapTest, NearTilesCoverFarOnesInTheirOwnColours) {
    Install(R"(<svg viewBox="0 0 30 30" ppu="10"><rect width="30" height="30" fill="#FFF"/></svg>)");
    const auto map = Make(R"(<Grid cellSize="4 2"><Tilemap name="Ground" color="white 1">
        <fill from="-1 0" to="1 0" tiles="Art red|Art blue"/><fill from="-1 0" to="-1 0"/>
    </Tilemap></Grid>)")
                         ->GetComponentInChildren<Tilemap>();
    Look();
    // The art is 3 units square but the cells lie 2 across and 1 up from each other, so both
    // sprites reach this point and the lower cell's red must win.
    EXPECT_THAT(At(1, 1.5f), IsColor(Colors::Red));
    EXPECT_THAT(At(3, 2), IsColor(Colors::Blue));
    EXPECT_THAT(At(-3, 0), IsColor(Colors::Black));

    map->SetTileColor({1, 0, 0}, Colors::Yellow);
    map->SetColor(Colors::Cyan);
    Look();
    // Tile and map colours multiply: yellow times cyan leaves green.
    EXPECT_THAT(At(3, 2), IsColor(Colors::Green));
}

TEST_F(TilemapTest, DiamondsMeetWithoutASeamAndEndSoftly) {
    Install(R"(<svg viewBox="0 0 40 20" ppu="10"><rect width="40" height="20" fill="#FFF"/></svg>)");
    const auto map = Make(R"(<Grid cellSize="4 2"><Tilemap diamonds="true">
        <fill from="0 0" to="1 0" tiles="Art red|Art blue"/>
    </Tilemap></Grid>)")
                         ->GetComponentInChildren<Tilemap>();
    Look();
    // The shared edge runs from (0, 2) to (2, 1), so at x = 1.05 it lies at y = 1.475, between
    // these two samples. The red diamond's lower edge is at y = 0.525 there, so 0.45 falls in the
    // soft fringe and 0.25 beyond it.
    EXPECT_THAT(At(1.05f, 1.55f), IsColor(Colors::Blue)) << "where two meet, neither fades over the other";
    EXPECT_THAT(At(1.05f, 1.4f), IsColor(Colors::Red));
    EXPECT_THAT(At(1.05f, 0.45f).R, testing::AllOf(testing::Gt(40), testing::Lt(200))) << "where one ends";
    EXPECT_THAT(At(1.05f, 0.25f), IsColor(Colors::Black));

    map->RemoveTile({1, 0, 0});
    Look();
    EXPECT_THAT(At(1.05f, 1.55f).R, testing::AllOf(testing::Gt(40), testing::Lt(200))) << "where the other has gone";
}

}  // namespace
}  // namespace qm
