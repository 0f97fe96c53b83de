#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "core/time/Clock.h"
#include "engine/templates/Template.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/Allocations.h"
#include "support/BenchSave.h"
#include "support/CrowdedTown.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/poop/CatPoopSystem.h"

namespace qm {
namespace {

/// One change of the save document as the town's facilities hear it: each works out its unlock again and finds its
/// looks, name, bubble and figures as they were. The budget for nine is 0.1 ms, with no allocation. The save's other
/// listeners (the feature table, the badges) are heard too: with no facility the run shows what they cost alone.
void FacilityRefresh(benchmark::State& timer) {
    BenchSave engine(0, 0);
    GameLogic::Initialize();
    PlayerSaveData& save = CurrentSave();
    RedDotWiring::Start(save);
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    Template::Load("Town/Systems/WorldUi")->Instantiate();
    constexpr int Facilities[] = {4000, 4001, 4002, 4003, 4004, 4005, 4008, 4009};
    for (int i = 0; i < timer.range(); ++i) {
        const int tileObjectId = Facilities[i % std::size(Facilities)];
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

/// A frame of the poop in a town of 60 cats, one reaction check included: the flies and smell of each poop, its
/// bubble following it, and every cat measured against every poop. The budget is 0.2 ms over the same frame without
/// poop, which the run with none shows; the cats stand still so that only the poop differs.
void CatPoopFrame(benchmark::State& timer) {
    const int poopCount = static_cast<int>(timer.range(0));
    CrowdedTown town(0);
    GameLogic::Initialize();
    PlayerSaveData& save = CurrentSave();
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
    for (int i = 0; i < timer.range(1); ++i) {
        const auto cat = std::make_shared<CatSaveRecord>(kinds[static_cast<size_t>(i) % kinds.size()]);
        cat->CatInstanceId = fmt::format("cat{}", i);
        cat->HappinessValue = i < poopCount ? 0 : 60;
        cat->LastHappinessUpdateAt = Clock::UtcNow().ToRoundTrip();
        save.Cats().push_back(cat);
    }
    save.MarkDirty();
    town.Open();
    Scenes::Load(SceneName::TownSim);
    for (int i = 0; i < 10; ++i) town.Engine.Tick();
    for (const auto& [id, cat] : Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats()) cat->SetEnabled(false);
    const auto poop = Scenes::FindComponent<CatPoopSystem>();
    if (static_cast<int>(poop->SpawnedPoops().size()) != poopCount) timer.SkipWithError("the poop did not come");

    // Each frame as long as the time between two checks, so that every frame checks.
    const float frameSeconds = GameDataContainer::CatPoopConfig()->ReactionPollIntervalSec;
    for (auto _ : timer) town.Engine.Tick(frameSeconds);
    GameLogic::Dispose();
}
BENCHMARK(CatPoopFrame)->Args({0, 60})->Args({10, 60})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
