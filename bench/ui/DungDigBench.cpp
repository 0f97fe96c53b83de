#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "data/savedata/events/DungDigSaveRecord.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "engine/canvas/layout/LayoutStats.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "engine/templates/Template.h"
#include "events/dungdig/DungDigEventLogic.h"
#include "events/dungdig/scene/DungDigSceneController.h"
#include "events/dungdig/windows/LiveOpsEventWindow_1.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

constexpr int LastStage = 8;

/// The Litter Dig window on the screen's canvas, with its board scene bound.
class BenchDig : public BenchSave {
public:
    BenchDig() : BenchSave(0, 0) {
        Clock::UseVirtual(*DateTime::TryParseUtc("2026-10-20T12:00:00Z"));
        GameLogic::Initialize();
        const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
        Window =
            Template::Load("Art/UI/Prefab/Window/LiveOpsEventWindow_1")->Instantiate(canvas)->GetComponent<UIWindow>();
        Dig = Window.As<LiveOpsEventWindow_1>();
        Window->Show(false);
        WaitForBoard();
    }
    ~BenchDig() {
        GameLogic::Dispose();
        Clock::UseSystem();
    }

    /// The frame's updates and what it hands to drawing: the canvas and the board's camera.
    void Frame() {
        Tick();
        DrawQueue::Instance().Collect(nullptr, List);
        DrawQueue::Instance().Collect(Dig->SceneController()->AnchorCamera().Get(), List);
    }

    /// Shows the stage afresh and finds all five pieces at once, so that they fly together.
    void StartFiveFlights() {
        Window->Hide(false);
        const auto progress = GameLogic::LiveOpsEvent().FindProgress<DungDigSaveRecord>(DungDigEventLogic::EventIndex);
        progress->CurrentStage = LastStage;
        progress->CompletedStagesMask = 0;
        progress->Stages.clear();
        const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(DungDigEventLogic::EventIndex);
        record->IsEventCompleted = false;
        record->TokenAmount = 1000;
        Window->Show(false);
        WaitForBoard();
        GameLogic::DungDig().TryCompleteCurrentStageByFill();
        // Past the wait for the sand to fade: the five copies are in the air.
        for (int frame = 0; frame < 40; ++frame) Tick();
    }

    Handle<UIWindow> Window;
    Handle<LiveOpsEventWindow_1> Dig;
    DrawList List;

private:
    void WaitForBoard() {
        for (int frame = 0; frame < 120 && !(Dig && Dig->SceneController()); ++frame) Tick();
    }
};

/// A frame of the dig with five found pieces flying from the board to their silhouettes over a 6 x 6 board. The budget
/// is 2 ms.
void DigWindowFlightFrame(benchmark::State& state) {
    BenchDig dig;
    dig.StartFiveFlights();
    state.counters["flying"] = static_cast<double>(dig.Window->Object().Find("FlyingRoot")->ChildCount());
    state.counters["cells"] = static_cast<double>(dig.Dig->SceneController()->CurrentBoard()->SpawnedCellCount());
    int frames = 0;
    for (auto _ : state) {
        dig.Frame();
        // The flights last about a second; start another five before they land.
        if (++frames % 30 == 0) {
            state.PauseTiming();
            dig.StartFiveFlights();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(DigWindowFlightFrame)->Unit(benchmark::kMillisecond);

/// A frame of the dig in which nothing moves: nothing is laid out again.
void DigWindowIdleFrame(benchmark::State& state) {
    BenchDig dig;
    for (int frame = 0; frame < 120; ++frame) dig.Tick();
    const std::uint64_t layoutsBefore = LayoutStats::SolvedCount();
    for (auto _ : state) dig.Frame();
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(LayoutStats::SolvedCount() - layoutsBefore),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(DigWindowIdleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
