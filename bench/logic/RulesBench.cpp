#include <benchmark/benchmark.h>

#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

void AskForAFeature(benchmark::State& state) {
    const BenchSave game;
    GameLogic::Initialize();
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Peddler));
    }
}
BENCHMARK(AskForAFeature)->Name("Rules/IsFeatureUnlocked");

/// With everything that follows from it, but for the write at the end of the frame.
void EarnOneCoin(benchmark::State& state) {
    const BenchSave game;
    GameLogic::Initialize();
    for ([[maybe_unused]] auto _ : state) {
        GameLogic::Reward().EarnGameItem({GameItemType::Coin, 1}, GameItemSource::ArrowLevelClear);
    }
}
BENCHMARK(EarnOneCoin)->Name("Rules/EarnOneCoin")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
