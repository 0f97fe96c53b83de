#include <benchmark/benchmark.h>

#include "support/CrowdedTown.h"
#include "town/placement/TownPlacementSystem.h"

namespace qm {
namespace {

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
