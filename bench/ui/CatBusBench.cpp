#include <benchmark/benchmark.h>

#include "engine/canvas/layout/LayoutStats.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "ui/windows/catbus/CatBusTripWindow.h"

namespace qm {
namespace {

/// The trip window of the first bus, boarding, over a player at the bus stop's region with this many cats, each a
/// skeleton in a costume; the bus's town system beside it.
class BenchCatBus : public BenchSave {
public:
    explicit BenchCatBus(int catCount) : BenchSave(0, catCount) {
        GameLogic::Initialize();
        CurrentSave().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
        for (int i = 0; i < catCount; ++i) CurrentSave().Cats()[i]->CatInstanceId = "cat" + std::to_string(i);
        System = Template::Parse("<CatBusSystem/>")->Instantiate(nullptr);
        Tick();
    }
    ~BenchCatBus() { GameLogic::Dispose(); }

    Handle<CatBusTripWindow> OpenTrip() {
        const auto window = Template::Load("Art/UI/Prefab/Window/CatBusTripWindow")
                                ->Instantiate(nullptr)
                                ->GetComponent<CatBusTripWindow>();
        window->Show(false);
        window->Setup(0, nullptr);
        Tick();
        return window;
    }

    Handle<SceneObject> System;
};

/// The first look at the boarding face: a candidate cell, with its cat's rig, for each cat.
void CatBusTripWindowOpen(benchmark::State& state) {
    BenchCatBus bench(static_cast<int>(state.range(0)));
    std::size_t cells = 0;
    for (auto _ : state) {
        const auto window = bench.OpenTrip();
        state.PauseTiming();
        cells = window->CandidateCells().size();
        DestroyObject(window->Object());
        bench.Tick();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(CatBusTripWindowOpen)->Name("CatBusTripWindow/Open")->Arg(100)->Unit(benchmark::kMillisecond);

/// The refresh of every second while nothing has changed: no cell is made again and nothing is laid out.
void CatBusTripWindowTick(benchmark::State& state) {
    BenchCatBus bench(static_cast<int>(state.range(0)));
    const auto window = bench.OpenTrip();
    const auto first = window->CandidateCells().front();
    const std::uint64_t layoutsBefore = LayoutStats::SolvedCount();
    for (auto _ : state) window->Refresh();
    state.counters["layouts"] = static_cast<double>(LayoutStats::SolvedCount() - layoutsBefore);
    state.counters["remade"] = window->CandidateCells().front() == first ? 0 : 1;
}
BENCHMARK(CatBusTripWindowTick)->Name("CatBusTripWindow/Tick")->Arg(100)->Unit(benchmark::kMicrosecond);

/// A whole frame with the boarding face open: the candidates' rigs move, and cells out of view draw nothing.
void CatBusTripWindowFrame(benchmark::State& state) {
    BenchCatBus bench(static_cast<int>(state.range(0)));
    const auto window = bench.OpenTrip();
    for (auto _ : state) bench.Tick();
}
BENCHMARK(CatBusTripWindowFrame)->Name("CatBusTripWindow/Frame")->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
