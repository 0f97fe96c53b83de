/*
 * Times the pinball event twice: the bare shot simulation, and a whole frame of its window. The
 * first benchmark searches untimed for the shot with the most steps, then repeats that one shot,
 * so the figure is a worst case among those tried and not an average. The second opens the window
 * under a virtual clock, waits for the board scene to appear, then ticks and collects draws while
 * firing at a steady pace.
 */
#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/templates/Template.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"
#include "events/pinball/scene/SummerPinballSceneController.h"
#include "events/pinball/windows/SummerPinballGameTab.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/Allocations.h"
#include "support/BenchSave.h"
#include "support/PinballScene.h"

namespace qm {
namespace {

/// The longest of 1,000 shots spread over the launcher's sweep on the authored beach board, run to its end as a tap
/// fires it. The budget is 2 ms, with nothing allocated.
void PinballShotAuthoredBoard(benchmark::State& state) {
    BenchSave engine(0, 0);
    const auto board = LoadPinballScene();
    const SummerPinballBoardLayout& layout = *board->Layout();
    const SummerPinballShooter& shooter = *board->Shooter();
    // The spawn point is brought from world space into the board's own, the space in which the
    // launcher's left and right limits are given.
    const float y = Vec2(board->Object().InverseTransformPoint(shooter.CurrentSpawnPosition())).y;
    float longestX = 0;
    uint32_t longestSeed = 0;
    int longestSteps = 0;
    for (int shot = 0; shot < 1000; ++shot) {
        // Dividing by 999 and not 1000 puts shot 0 exactly on the left limit and shot 999 on the
        // right one.
        const float x = shooter.LeftLocalX() + (shooter.RightLocalX() - shooter.LeftLocalX()) * shot / 999.f;
        const auto seed = static_cast<uint32_t>(shot + 1);
        const int steps = SummerPinballSimulation::SimulateToCompletion(layout, board->SimParams(), x, y, seed).Steps;
        // A tie keeps the earlier shot, so the same position and seed are picked as long as the
        // simulation repeats itself.
        if (steps <= longestSteps) continue;
        longestSteps = steps;
        longestX = x;
        longestSeed = seed;
    }
    // Read after the search, so that only allocations made from here on are counted; the counter
    // then divides them by the iterations.
    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SummerPinballSimulation::SimulateToCompletion(layout, board->SimParams(), longestX, y, longestSeed));
    }
    state.counters["steps"] = longestSteps;
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(PinballShotAuthoredBoard)->Unit(benchmark::kMillisecond);

/// Window 5 at 540 x 960 with its board scene bound, three balls in the air, their splashes and the milestone track:
/// the frame's updates and what it hands to drawing. The budget is 4 ms.
void PinballWindowFrame(benchmark::State& state) {
    BenchSave engine(0, 0);
    Screen::SetSize({540, 960});
    Clock::UseVirtual(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
    FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot3);
    GameLogic::Initialize();
    GameLogic::LiveOpsEvent().AddToken(SummerPinballEventLogic::EventIndex, 100000);
    const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
    const auto window = Template::Load("Art/UI/Prefab/Window/LiveOpsEventWindow_5")
                            ->Instantiate(canvas)
                            ->GetComponent<LiveOpsEventWindow_5>();
    window->Show(false);
    const auto tab = window->GameTab()->GetComponent<SummerPinballGameTab>();
    // The scene controller is not there at once, so frames are run until it appears, 120 at most.
    for (int frame = 0; frame < 120 && !tab->SceneController(); ++frame) engine.Tick();
    if (!tab->SceneController()) return state.SkipWithError("the board did not load");
    const auto board = tab->SceneController()->Board();
    const auto camera = tab->SceneController()->AnchorCamera();
    DrawList list;
    int frames = 0;
    double balls = 0;
    for (auto _ : state) {
        // A ball every 64 frames keeps about three in the air.
        if (frames++ % 64 == 0) {
            // The first iteration fires too, as frames is still 0 when tested. The tap's own cost
            // stays out of the timing, but the ball's flight is in it.
            state.PauseTiming();
            tab->HandleFireClicked();
            state.ResumeTiming();
        }
        engine.Tick();
        DrawQueue::Instance().Collect(nullptr, list);
        // A second collection, for the board's own camera, besides the one above made with no
        // camera.
        DrawQueue::Instance().Collect(camera.Get(), list);
        balls += board->ActiveBallCount();
    }
    // The mean number of balls over the timed frames, which shows whether the load was really
    // about three.
    state.counters["balls"] = balls / static_cast<double>(frames);
    GameLogic::Dispose();
    Clock::UseSystem();
}
BENCHMARK(PinballWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
