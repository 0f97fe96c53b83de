#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "support/CrowdedTown.h"
#include "support/ThreadTime.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"

namespace qm {
namespace {

/// So many cats among 400 objects, all in view: updating them and submitting the picture. The budget for 60 is 2 ms,
/// and 4 ms at the 99th percentile; 240 may take five times as long, and 120 shows whether the growth is linear.
void TownFrame(benchmark::State& state) {
    constexpr int SettlingFrames = 600;
    CrowdedTown town(400);
    const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
    for (int i = 0; i < state.range(); ++i) {
        CurrentSave().Cats().push_back(std::make_shared<CatSaveRecord>(kinds[i % kinds.size()]));
    }
    town.Open();
    town.Engine.Tick();

    const auto land = Scenes::FindComponent<TownTilemapSystem>();
    Random random(1);
    for (const auto& [id, cat] : Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats()) {
        const Vec3Int cell(random.Next(40), random.Next(30), 0);
        cat->WarpToWorldPosition(land->GetCellCenterWorld(CrowdedTown::SuburbOrigin + cell));
    }
    const auto camera = SceneObject::Create("Overview")->AddComponent<Camera>();
    camera->Object().SetPosition(land->GetCellCenterWorld(CrowdedTown::SuburbOrigin + Vec3Int(20, 15, 0)) -
                                 Vec3(0, 0, 10));
    camera->SetOrthographicSize(34);
    for (int i = 0; i < SettlingFrames; ++i) town.Engine.Tick();

    DrawList list;
    std::vector<double> frames;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        town.Engine.Tick();
        DrawQueue::Instance().Collect(camera.Get(), list);
        frames.push_back(ThreadMilliseconds() - start);
    }
    std::ranges::sort(frames);
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(TownFrame)->Arg(60)->Arg(120)->Arg(240)->Iterations(1800)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
