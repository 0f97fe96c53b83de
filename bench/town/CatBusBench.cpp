#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {
namespace {

/// The log of a full bus, as every look at a trip rebuilds it from its seed. The budget is 20 µs.
void BuildTripLog(benchmark::State& timer) {
    BenchSave engine(0, 10);
    GameLogic::Initialize();
    PlayerSaveData& save = CurrentSave();
    save.SetLevel(100000);
    // The bus runs from Sunflower Halt on.
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<std::string> seated;
    for (int i = 0; i < 5; ++i) seated.push_back(save.Cats()[i]->CatInstanceId);
    Random random(3);
    if (!GameLogic::CatBus().Depart(save, 0, seated, CatBusClock::NowEpochSeconds(), random).IsSuccess()) {
        timer.SkipWithError("the bus did not leave");
        return;
    }
    const auto slot = CatBusLogic::TryGetSlot(save, 0);
    for (auto _ : timer) benchmark::DoNotOptimize(CatBusLogic::BuildTripLog(*slot));
    GameLogic::Dispose();
}
BENCHMARK(BuildTripLog)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
