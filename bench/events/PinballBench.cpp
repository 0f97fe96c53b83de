#include <benchmark/benchmark.h>

#include "events/pinball/SummerPinballSimulation.h"
#include "support/PinballBoard.h"

namespace qm {
namespace {

/// With 1, no outlet can be reached and the ball takes every step that it is allowed.
void PinballShot(benchmark::State& state) {
    const SummerPinballBoardLayout board = MakePinballBoard();
    const SummerPinballSimParams parameters{.Gravity = state.range(0) ? -0.05f : SummerPinballSimParams().Gravity};
    uint32_t seed = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(SummerPinballSimulation::SimulateToCompletion(board, parameters, 0.3f, 11, ++seed));
    }
}
BENCHMARK(PinballShot)->ArgName("longest")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
