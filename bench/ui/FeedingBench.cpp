#include <benchmark/benchmark.h>

#include "data/savedata/PlayerSaveData.h"
#include "support/BenchWindow.h"

namespace qm {
namespace {

/// The two care screens over a long-time player's save: the station with its three bowls and four feeds, and the porch
/// with a stray waiting to be adopted. The budget is 30 ms to open each.
template <int Stray>
void Open(benchmark::State& state, std::string_view templatePath) {
    BenchWindow window(templatePath);
    PlayerSaveData& save = CurrentSave();
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    save.Feed().UnlockedSlotCount = 3;
    save.Feed().SetInventoryCount(1001, 5);
    *save.Feed().StationSlots[0] = {2001, 10};
    save.StrayFeed().PoolCatIds = {1006, 1000};
    save.StrayFeed().State = Stray ? StrayFeedState::Arrived : StrayFeedState::Idle;
    save.StrayFeed().ArrivedCatId = Stray ? 1006 : 0;
    for (auto _ : state) window.Reopen();
}

void OpenFeedingStation(benchmark::State& state) {
    Open<0>(state, "Art/UI/Prefab/Window/FeedingStationWindow");
}
BENCHMARK(OpenFeedingStation)->Unit(benchmark::kMillisecond);

void OpenStrayFeed(benchmark::State& state) {
    Open<1>(state, "Art/UI/Prefab/Window/StrayFeedWindow");
}
BENCHMARK(OpenStrayFeed)->Unit(benchmark::kMillisecond);

/// The first opening also makes the window from its template.
void MakeFeedingWindows(benchmark::State& state) {
    BenchWindow engine("Art/UI/Prefab/Window/FeedingStationWindow");
    for (auto _ : state) {
        for (const char* path : {"Art/UI/Prefab/Window/FeedingStationWindow", "Art/UI/Prefab/Window/StrayFeedWindow"}) {
            const auto window = Template::Load(path)->Instantiate(nullptr)->GetComponent<UIWindow>();
            window->Show(false);
            engine.Tick();
            DestroyObject(window->Object());
        }
    }
}
BENCHMARK(MakeFeedingWindows)->Name("MakeFeedingWindows/2")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
