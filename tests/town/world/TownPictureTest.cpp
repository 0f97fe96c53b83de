#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "support/PictureComparison.h"
#include "support/TownTest.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/layout/Footprint.h"

namespace qm {
namespace {

/// Beyond the land's edge, where the ground is cleared for them: rows of plots of a bench, a cushion and two posts, in
/// grey, their own colours and paints by turns, and cats wandering among them, all in view of a camera of their own.
class TownOfPlots : public TownTest {
protected:
    static constexpr Vec3Int Suburb{20, 0, 0};
    static constexpr Vec2Int Plot{4, 3};

    /// `plots` across and down, with the cats placed at random on a field of `field` cells from the suburb's corner.
    TownOfPlots(Vec2Int plots, int catCount, Vec2Int field, float cameraSize) {
        struct Member {
            int Id, X, Y;
        };
        constexpr Member members[] = {{1005, 0, 0}, {1000, 0, 1}, {1002, 2, 1}, {1002, 2, 2}};
        for (int plot = 0; plot < plots.x * plots.y; ++plot) {
            const Vec2Int corner = Vec2Int(Suburb) + Vec2Int(plot % plots.x, plot / plots.x) * Plot;
            for (const auto& [id, x, y] : members) PlaceTile(id, corner.x + x, corner.y + y)->PaletteId = plot % 4;
        }
        const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
        for (int i = 0; i < catCount; ++i) GiveCat(kinds[i % kinds.size()]);
        // The town is built on the next frame.
        Scenes::Load(SceneName::Town);
        Tilemap& ground = *Land().GroundTilemap();
        ForEachFootprintCell(Suburb, Plot * plots, [&](Vec3Int cell) { ground.SetTile(cell, {}); });
        Tick();

        Random random(1);
        for (const auto& [id, cat] : Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats()) {
            cat->WarpToWorldPosition(
                Land().GetCellCenterWorld(Suburb + Vec3Int(random.Next(field.x), random.Next(field.y), 0)));
        }
        View = SceneObject::Create("Overview")->AddComponent<Camera>();
        View->Object().SetPosition(Land().GetCellCenterWorld(Suburb + Vec3Int(field.x / 2, field.y / 2, 0)) -
                                   Vec3(0, 0, 10));
        View->SetOrthographicSize(cameraSize);
        Tick(30);
    }

    Handle<Camera> View;
};

class TownPictureTest : public TownOfPlots {
protected:
    TownPictureTest() : TownOfPlots({10, 6}, 12, {40, 18}, 24) {}
};

/// As the town frame that is measured for speed: 400 objects and 60 cats.
class CrowdedTownPictureTest : public TownOfPlots {
protected:
    CrowdedTownPictureTest() : TownOfPlots({10, 10}, 60, {40, 30}, 34) {}
};

TEST_F(TownPictureTest, PaintedObjectsOfEveryKindAndPaletteShareTheirDrawCalls) {
    // The bubble of the region on offer stands in the main camera's first view; it is not what is counted here.
    const auto bubble = Scenes::FindObject("UnlockRegionBubble_1");
    ASSERT_TRUE(bubble);
    bubble->SetActive(false);
    Tick();
    Display::Capture();
    // 16 calls; with the cats drawn from a page of their own it took 34, and with each kind in each palette drawn
    // from a page of its own, 348.
    EXPECT_LE(Gpu::Instance().DrawCallsOfLastPicture(), 20);
}

TEST_F(TownPictureTest, ThePictureIsTheLongWaysWithinRounding) {
    const PictureComparison pictures;
    EXPECT_LE(pictures.DifferingShare(), 0.002);
}

// The cats stand among the objects in painting order by depth, and draw from the objects' sheets; from a page of their
// own, each turn between a cat and an object was a call: 108 here, 14 now.
TEST_F(CrowdedTownPictureTest, CatsAmongObjectsKeepAFrameWithinAHundredCalls) {
    DrawList list;
    size_t most = 0;
    for (int moment = 0; moment < 10; ++moment) {
        Tick(60);
        DrawQueue::Instance().Collect(View.Get(), list);
        most = std::max(most, list.Batches().size());
    }
    EXPECT_LE(most, 100u);
}

}  // namespace
}  // namespace qm
