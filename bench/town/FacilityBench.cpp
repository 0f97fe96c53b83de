#include <benchmark/benchmark.h>

#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/Allocations.h"
#include "support/BenchSave.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

/// One change of the save document as the town's facilities hear it: each works out its unlock again and finds its
/// looks, name and bubble as they were. The budget for nine is 0.1 ms, with no allocation. The save's other listeners
/// (the feature table, the badges) are heard too: with no facility the run shows what they cost alone.
void FacilityRefresh(benchmark::State& timer) {
    BenchSave engine(0, 0);
    GameLogic::Initialize();
    PlayerSaveData& save = CurrentSave();
    RedDotWiring::Start(save);
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    Template::Load("Town/Systems/WorldUi")->Instantiate();
    for (int i = 0; i < timer.range(); ++i) {
        const int tileObjectId = i % 2 == 0 ? 4001 : 4004;
        const auto facility = Template::Load(fmt::format("Town/Objects/{}", tileObjectId))->Instantiate();
        facility->AddComponent<TileObjectBehaviorController>()->Initialize(tileObjectId, {i, 0, 0});
    }
    engine.Tick();
    save.MarkDirty();

    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : timer) save.MarkDirty();
    timer.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
    GameLogic::Dispose();
}
BENCHMARK(FacilityRefresh)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
