#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "engine/render/view/Camera.h"
#include "support/PictureComparison.h"
#include "support/TownTest.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/layout/Footprint.h"

namespace qm {
namespace {

/// Beyond the land's edge, where the ground is cleared for them: rows of plots of a bench, a cushion and two posts, in
/// grey, their own colours and paints by turns, and a dozen cats among them, all in view of a camera of their own.
class TownPictureTest : public TownTest {
protected:
    static constexpr Vec3Int Suburb{20, 0, 0};
    static constexpr Vec2Int Plot{4, 3};
    static constexpr Vec2Int Plots{10, 6};

    TownPictureTest() {
        struct Member {
            int Id, X, Y;
        };
        constexpr Member members[] = {{1005, 0, 0}, {1000, 0, 1}, {1002, 2, 1}, {1002, 2, 2}};
        for (int plot = 0; plot < Plots.x * Plots.y; ++plot) {
            const Vec2Int corner = Vec2Int(Suburb) + Vec2Int(plot % Plots.x, plot / Plots.x) * Plot;
            for (const auto& [id, x, y] : members) PlaceTile(id, corner.x + x, corner.y + y)->PaletteId = plot % 4;
        }
        const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
        for (int i = 0; i < 12; ++i) GiveCat(kinds[i % kinds.size()]);
        // The town is built on the next frame.
        Scenes::Load(SceneName::Town);
        Tilemap& ground = *Land().GroundTilemap();
        ForEachFootprintCell(Suburb, Plot * Plots, [&](Vec3Int cell) { ground.SetTile(cell, {}); });
        Tick();

        Random random(1);
        for (const auto& [id, cat] : Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats()) {
            cat->WarpToWorldPosition(Land().GetCellCenterWorld(Suburb + Vec3Int(random.Next(40), random.Next(18), 0)));
        }
        const auto camera = SceneObject::Create("Overview")->AddComponent<Camera>();
        camera->Object().SetPosition(Land().GetCellCenterWorld(Suburb + Vec3Int(20, 9, 0)) - Vec3(0, 0, 10));
        camera->SetOrthographicSize(24);
        Tick(30);
    }
};

TEST_F(TownPictureTest, PaintedObjectsOfEveryKindAndPaletteShareTheirDrawCalls) {
    Display::Capture();
    // 34 calls; with each kind in each palette drawn from a page of its own, it took 348.
    EXPECT_LE(Gpu::Instance().DrawCallsOfLastPicture(), 40);
}

TEST_F(TownPictureTest, ThePictureIsTheLongWaysWithinRounding) {
    const PictureComparison pictures;
    EXPECT_LE(pictures.DifferingShare(), 0.002);
}

}  // namespace
}  // namespace qm
