#include <benchmark/benchmark.h>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "support/BenchWindow.h"

namespace qm {
namespace {

/// Over sixty cats in costumes, as many as the ten regions hold.
constexpr const char* TownHall = "Art/UI/Prefab/Window/TownHallWindow";

void OpenTownHall(benchmark::State& state) {
    BenchWindow hall(TownHall);
    for (auto _ : state) hall.Reopen();
}
BENCHMARK(OpenTownHall)->Name("OpenTownHall/60")->Unit(benchmark::kMillisecond);

/// With 0 the list stands still: the difference is what scrolling costs.
void TownHallFrame(benchmark::State& state) {
    BenchWindow hall(TownHall);
    const auto content = hall.Window->Object().GetComponentInChildren<ScrollView>()->Content();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + static_cast<int>(state.range(0))) % 12000;
        content->SetAnchoredPosition({-offset, 0});
        hall.Tick();
    }
}
BENCHMARK(TownHallFrame)->Name("TownHallFrame/60")->ArgName("scroll")->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
