#include <benchmark/benchmark.h>

#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/types/LiveOpsTypes.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/time/ServerTimeProvider.h"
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

constexpr int LevelWithEveryFeature = 100'000;

/// The one event that counts coins.
void StandAtTheBearsEvent() {
    for (const auto& [index, period] : GameDataContainer::LiveOpsEventPeriodsByIndex()) {
        if (period.LiveOpsEventIndex != LiveOpsEventIds::BearFish) continue;
        return ServerTimeProvider::Configure([start = period.StartDateUtc] { return start; });
    }
}

/// With everything that follows from it, every badge included, but for the write at the end of the frame.
void EarnOneCoin(benchmark::State& state) {
    const BenchSave game;
    PlayerSaveData& save = CurrentSave();
    save.SetLevel(LevelWithEveryFeature);
    GameLogic::Initialize();
    RedDotWiring::Start(save);
    StandAtTheBearsEvent();
    for ([[maybe_unused]] auto _ : state) {
        // A full piggybank or a finished mission would have nothing to announce.
        save.Piggybank().AccumulatedCoin = 0;
        save.LiveOps().LiveOpsEvents().clear();
        GameLogic::Reward().EarnGameItem({GameItemType::Coin, 1}, GameItemSource::ArrowLevelClear);
    }
}
BENCHMARK(EarnOneCoin)->Name("Rules/EarnOneCoin")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
