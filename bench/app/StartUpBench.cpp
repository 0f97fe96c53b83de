/*
 * Times one start of the game, from its construction until the boot scene is gone, on a virtual
 * clock that moves by one frame's length before each tick.
 */
#include <benchmark/benchmark.h>
#include <filesystem>

#include "app/boot/GameRestart.h"
#include "app/host/Game.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/time/Clock.h"

namespace qm {
namespace {

/// Every frame from an empty data folder to the title, the splash's too, without waiting between them.
void ColdStart(benchmark::State& state) {
    constexpr float FrameTime = 1.f / 60;
    const auto folder = std::filesystem::temp_directory_path() / ("quiltmoor-bench-" + NewId());
    Clock::UseVirtual(Clock::UtcNow());
    for ([[maybe_unused]] auto _ : state) {
        {
            Game game({.Launch = {.DataDir = folder, .Language = "en"}});
            game.Boot();
            do {
                Clock::Advance(TimeSpan::FromSeconds(FrameTime));
                game.TheEngine().Tick(FrameTime);
            } while (GameRestart::IsBootSceneLoaded());
            // Paused inside the scope, so that neither the game's destructor nor the removal of
            // its folder is timed.
            state.PauseTiming();
        }
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    Clock::UseSystem();
}
// One iteration, with the processor time of all the process's threads counted.
BENCHMARK(ColdStart)->Name("StartUp/ToTheTitle")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace
}  // namespace qm
