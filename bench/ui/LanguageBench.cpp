#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/canvas/layout/LayoutStats.h"
#include "engine/text/Localization.h"
#include "support/BenchWindow.h"

namespace qm {

namespace {

/// A language chosen while the shop is open, in turn one that runs long, one of another script whose glyphs have to
/// be drawn first, and English: the choice, and the frames until the shop lays out no more, with the one that finds
/// it settled. `frames` is the most frames that still laid out after a switch, which must be one or two.
void SwitchLanguage(benchmark::State& state) {
    BenchWindow shop("Art/UI/Prefab/Window/ShopWindow");
    constexpr std::array languages{"German", "Korean", "English"};
    constexpr int MostFrames = 10;
    int turn = 0;
    int mostFrames = 0;
    for (auto _ : state) {
        Localization::SetLanguage(languages[turn++ % languages.size()]);
        int frames = 0;
        for (; frames <= MostFrames; ++frames) {
            const std::uint64_t layouts = LayoutStats::SolvedCount();
            shop.Tick();
            if (LayoutStats::SolvedCount() == layouts) break;
        }
        mostFrames = std::max(mostFrames, frames);
    }
    Localization::SetLanguage(Localization::English);
    state.counters["frames"] = mostFrames;
}
BENCHMARK(SwitchLanguage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
