#include <benchmark/benchmark.h>

#include "engine/canvas/controls/ScrollView.h"
#include "support/BenchWindow.h"
#include "support/ScrollFrames.h"
#include "ui/windows/rank/TownRankWindow.h"

namespace qm {
namespace {

/// The ranking's window with a week's hundred rows in hand, each with a dressed cat.
class BenchRanking : public BenchWindow {
public:
    BenchRanking() : BenchWindow("Art/UI/Prefab/Window/TownRankWindow") {
        for (int rank = 1; rank <= 100; ++rank) {
            Entries.push_back({.Uid = fmt::format("uid{}", rank),
                               .Nickname = fmt::format("Player{}", rank),
                               .NicknameTag = "1234",
                               .RepCat = {.CatId = 1000 + rank % 20, .EquippedSkinIds = {1001}},
                               .Score = 5000 - rank * 10,
                               .FrameId = rank % 2 ? 1001 : 0,
                               .NicknameThemeId = rank % 3 ? 1002 : 0});
        }
    }

    Handle<TownRankWindow> Ranking() const { return Window.As<TownRankWindow>(); }

    void Render() {
        const Task<> render = Ranking()->RenderInjectedAsync(Entries, 0, "");
        while (!render.IsDone()) Tick();
        // The scroll view notices the jump to the top in the frame after.
        Tick();
    }

    void ScrollTo(float position) {
        Ranking()->Scroll()->SetVerticalNormalizedPosition(position);
        Tick();
    }

    std::vector<LeaderboardEntryDto> Entries;
};

/// From the list in hand to its first rows built and laid out.
void OpenTownRank(benchmark::State& state) {
    BenchRanking bench;
    for (auto _ : state) bench.Render();
    state.counters["rows"] = static_cast<double>(bench.Ranking()->SpawnedCount());
}
BENCHMARK(OpenTownRank)->Name("OpenTownRank/100")->Unit(benchmark::kMillisecond);

/// Nearing the end of the list appends one batch of rows.
void TownRankBatch(benchmark::State& state) {
    BenchRanking bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Render();
        state.ResumeTiming();
        bench.ScrollTo(0);
    }
    state.counters["rows"] = static_cast<double>(bench.Ranking()->SpawnedCount());
}
BENCHMARK(TownRankBatch)->Name("TownRankBatch/10")->Unit(benchmark::kMillisecond);

/// A frame of scrolling through all hundred rows: rows switch their content on and off, and nothing is laid out.
void TownRankFrame(benchmark::State& state) {
    BenchRanking bench;
    bench.Render();
    while (bench.Ranking()->SpawnedCount() < 100) bench.ScrollTo(0);
    bench.ScrollTo(1);
    RunScrollFrames(state, [&](float position) { bench.ScrollTo(position); });
}
BENCHMARK(TownRankFrame)->Name("TownRankFrame/100")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
