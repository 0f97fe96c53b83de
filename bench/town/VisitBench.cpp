#include <benchmark/benchmark.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/SaveDataController.h"
#include "framework/scenes/SceneName.h"
#include "logic/progress/TownBounds.h"
#include "support/BenchEngine.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/scene/TownRenderContext.h"
#include "town/scene/VisitTownSource.h"

namespace qm {
namespace {

/// The most that a published town may hold: every region, as many cats as there is room for, and an object on every
/// cell of the land on each layer, a stepping stone under a scratching post.
VisitDataDto LargestVisit() {
    VisitDataDto visit{.Nickname = "Crowded"};
    visit.UnlockedRegions = GameDataContainer::RegionsByIndex().Keys();
    const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
    for (int i = 0; i < TownBounds::MostCats(); ++i) visit.Cats.push_back({.CatId = kinds[i % kinds.size()]});
    const CellBounds land = Scenes::FindComponent<TownTilemapSystem>()->GroundTilemap()->CellBounds();
    for (const int id : {1032, 1002}) {
        for (int x = land.Min.x; x < land.Max.x; ++x) {
            for (int y = land.Min.y; y < land.Max.y; ++y)
                visit.Tiles.push_back({.TileObjectId = id, .CellX = x, .CellY = y});
        }
    }
    return visit;
}

/// A visit to the largest town that the server takes and the return home, as the ranking's visit runs them: the budget
/// is 2 s of wall time with the calls to the cloud, which this leaves out.
void VisitLargestTown(benchmark::State& state) {
    BenchEngine engine;
    GameDataContainer::Initialize();
    SaveDataController::Instance();
    Handle<Scene> town = Scenes::Load(SceneName::Town);
    engine.Tick();
    const VisitDataDto visit = LargestVisit();
    if (std::ssize(visit.Tiles) != TownBounds::MostPlacements()) state.SkipWithError("The land has changed.");
    for (auto _ : state) {
        Scenes::Unload(town);
        engine.Tick();
        TownRenderContext::SetPending(std::make_shared<VisitTownSource>(visit));
        town = Scenes::Load(SceneName::Town);
        engine.Tick();
        engine.Tick();
        state.counters["objects"] =
            static_cast<double>(Scenes::FindComponent<TownPlacementSystem>()->GetPlacedTileInfos().size());
        state.counters["cats"] = static_cast<double>(Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats().size());
        Scenes::Unload(town);
        engine.Tick();
        town = Scenes::Load(SceneName::Town);
        engine.Tick();
    }
}
BENCHMARK(VisitLargestTown)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
