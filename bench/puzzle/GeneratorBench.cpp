/*
 * Times the generation of hard levels through the quality gate, at the board size of the hardest
 * puzzles.
 */
#include <benchmark/benchmark.h>

#include "puzzle/generator/ArrowLevelQualityGate.h"

namespace qm {
namespace {

/// The longest wait for a level: all sixteen attempts at the largest board.
void GenerateHardLevel(benchmark::State& state) {
    const ArrowGeneratorParams parameters{.GridSizeX = 24,
                                          .GridSizeY = 32,
                                          .MinArrowLength = 3,
                                          .MaxArrowLength = 12,
                                          .AllowTurn = true,
                                          .TurnChance = 0.35f,
                                          .MaxTurns = 3,
                                          .PreferLowEdgeCandidate = false};
    // Raised before each use, so the iterations take seeds 1, 2, 3 and so on: different levels,
    // but the same series in each run.
    int seed = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(
            ArrowLevelQualityGate::GenerateResultWithQualityGate(parameters, ++seed, DifficultyType::Hard));
    }
}
// Wall time decides how many iterations run, and the processor time shown is that of all threads.
BENCHMARK(GenerateHardLevel)
    ->Name("Generate/24x32/16")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
