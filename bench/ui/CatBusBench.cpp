#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

#include "data/gamedata/rows/CatData.h"
#include "engine/canvas/layout/LayoutStats.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "support/CrowdedTown.h"
#include "support/ThreadTime.h"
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

/// The real town with this many cats, first alone and then under the boarding face on the screen's canvas: a frame's
/// updates and everything handed to drawing. The list may add at most 4 ms to the town's frame ("extra_ms", medians).
void CatBusTripWindowOverTown(benchmark::State& state) {
    constexpr int SettlingFrames = 300;
    constexpr int CostumeId = 1001;
    CrowdedTown town(0);
    GameLogic::Initialize();
    PlayerSaveData& save = CurrentSave();
    save.Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
    save.CatsDomain().CatSkin()[CostumeId] = static_cast<int>(state.range(0));
    const std::vector<int> kinds = GameDataContainer::CatsByIndex().Keys();
    for (int i = 0; i < state.range(0); ++i) {
        const auto& cat = save.Cats().emplace_back(std::make_shared<CatSaveRecord>(kinds[i % kinds.size()]));
        cat->CatInstanceId = "cat" + std::to_string(i);
        cat->EquippedSkins = {{CatSkinSlotType::Head, CostumeId}};
    }
    save.MarkDirty();
    town.Open();
    const auto system = Template::Parse("<CatBusSystem/>")->Instantiate(nullptr);
    for (int i = 0; i < SettlingFrames; ++i) town.Engine.Tick();

    DrawList list;
    const auto frame = [&] {
        const double start = ThreadMilliseconds();
        town.Engine.Tick();
        DrawQueue::Instance().Collect(Camera::Main().Get(), list);
        DrawQueue::Instance().Collect(nullptr, list);
        return ThreadMilliseconds() - start;
    };
    const auto median = [](std::vector<double>& frames) {
        std::ranges::sort(frames);
        return frames[frames.size() / 2];
    };
    std::vector<double> alone;
    for (int i = 0; i < 600; ++i) alone.push_back(frame());

    const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
    const auto window =
        Template::Load("Art/UI/Prefab/Window/CatBusTripWindow")->Instantiate(canvas)->GetComponent<CatBusTripWindow>();
    window->Show(false);
    window->Setup(0, nullptr);
    for (int i = 0; i < 60; ++i) town.Engine.Tick();

    std::vector<double> withList;
    for (auto _ : state) withList.push_back(frame());
    state.counters["cells"] = static_cast<double>(window->CandidateCells().size());
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
    state.counters["town_ms"] = median(alone);
    state.counters["with_list_ms"] = median(withList);
    state.counters["extra_ms"] = state.counters["with_list_ms"] - state.counters["town_ms"];
    GameLogic::Dispose();
}
BENCHMARK(CatBusTripWindowOverTown)
    ->Name("CatBusTripWindow/OverTown")
    ->Arg(10)
    ->Arg(100)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
