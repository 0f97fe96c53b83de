#include <benchmark/benchmark.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "framework/scenes/SceneName.h"
#include "support/BenchEngine.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSystem.h"

namespace qm {
namespace {

/// A bench, a cushion and two posts, which share a plot of 4 by 3 cells.
struct PlotMember {
    int TileObjectId, X, Y;
};
constexpr PlotMember Plot[] = {{1005, 0, 0}, {1000, 0, 1}, {1002, 2, 1}, {1002, 2, 2}};
constexpr Vec2Int PlotSize(4, 3);
constexpr int PlotsPerRow = 10;

/// The real town with a suburb of its own beyond the land's edge, since so many objects would not fit on the land.
class CrowdedTown {
public:
    static constexpr Vec3Int SuburbOrigin{20, 0, 0};

    explicit CrowdedTown(int objectCount) : _rows(objectCount / std::ssize(Plot) / PlotsPerRow) {
        GameDataContainer::Initialize();
        PlayerSaveData& save = SaveDataController::Instance()->PlayerData();
        for (int plot = 0; plot < _rows * PlotsPerRow; ++plot) {
            const Vec2Int corner = Vec2Int(SuburbOrigin) + Vec2Int(plot % PlotsPerRow, plot / PlotsPerRow) * PlotSize;
            for (const auto& [id, x, y] : Plot) {
                save.PlacedTiles().push_back(
                    std::make_shared<TownTilePlacementSaveRecord>(id, corner.x + x, corner.y + y, false));
            }
        }
        save.MarkDirty();
        Engine.Tick();
    }

    /// The town is built on the next frame.
    Handle<Scene> Open() const {
        const auto scene = Scenes::Load(SceneName::Town);
        Tilemap& ground = *Scenes::FindComponent<TownTilemapSystem>()->GroundTilemap();
        ForEachFootprintCell(SuburbOrigin, PlotSize * Vec2Int(PlotsPerRow, _rows),
                             [&](Vec3Int cell) { ground.SetTile(cell, {}); });
        return scene;
    }

    BenchEngine Engine;

private:
    int _rows;
};

void BuildTown(benchmark::State& state) {
    CrowdedTown town(static_cast<int>(state.range()));
    for (auto _ : state) {
        const auto scene = town.Open();
        town.Engine.Tick();
        state.PauseTiming();
        Scenes::Unload(scene);
        town.Engine.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildTown)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

/// The whole frame: the depth sort, and handing the obstacles to the worker that builds the navigation mesh.
void PlaceOneObject(benchmark::State& state) {
    CrowdedTown town(400);
    town.Open();
    town.Engine.Tick();
    const auto placement = Scenes::FindComponent<TownPlacementSystem>();
    const Vec3Int freeCell = CrowdedTown::SuburbOrigin + Vec3Int(3, 1, 0);
    for (auto _ : state) {
        if (!placement->TryPlaceByIndex(1002, freeCell)) state.SkipWithError("The cell is taken.");
        town.Engine.Tick();
        state.PauseTiming();
        placement->TryRemoveAtCell(freeCell, TileObjectLayer::Object, false);
        town.Engine.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(PlaceOneObject)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
