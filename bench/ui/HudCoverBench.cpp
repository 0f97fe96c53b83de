#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "support/Allocations.h"
#include "support/BenchWindow.h"
#include "town/worldui/HudCover.h"

namespace qm {
namespace {

/// One frame of a screen saying where its buttons and panels lie, so that the town's writing fades under them, and
/// of one piece of writing asking whether it is covered. The budget is 0.02 ms, and at rest it must not allocate.
void HudCoverFrame(benchmark::State& state, std::string_view windowId) {
    BenchWindow bench(fmt::format("Art/UI/Prefab/Window/{}", windowId));
    const auto cover = bench.Window->Object().GetComponentInChildren<CoversTownWriting>();
    if (!cover) return state.SkipWithError("the screen does not cover the town's writing");
    cover->Publish();
    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        cover->Publish();
        benchmark::DoNotOptimize(HudCover::Overlaps(Rect{{100, 100}, {140, 120}}));
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(HudCoverFrame, Main, "MainWindow")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(HudCoverFrame, PeddlerResellMode, "PeddlerResellModeWindow")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
