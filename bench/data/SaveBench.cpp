#include <benchmark/benchmark.h>

#include "data/savedata/SaveDataController.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

/// The end of a frame in which something changed.
void WriteSave(benchmark::State& state) {
    BenchSave game(state.range(0), state.range(1));
    for ([[maybe_unused]] auto _ : state) {
        CurrentSave().SetCoin(CurrentSave().Coin() + 1);
        game.Tick();
    }
}
BENCHMARK(WriteSave)->Name("Save/Write")->Args({2000, 60})->Args({8000, 240})->Unit(benchmark::kMillisecond);

void ReadSave(benchmark::State& state) {
    const BenchSave game(state.range(0), state.range(1));
    for ([[maybe_unused]] auto _ : state) {
        PlayerSaveData::Deserialize(SaveDataController::LoadRawJsonFromDisk())->InitializeRuntimeState();
    }
}
BENCHMARK(ReadSave)->Name("Save/Read")->Args({2000, 60})->Args({8000, 240})->Unit(benchmark::kMillisecond);

/// A start's load as the controller makes it: read domain by domain, migrated, repaired, and compared with what it
/// would write, to know whether the text read must be kept.
void LoadSave(benchmark::State& state) {
    const BenchSave game(state.range(0), state.range(1));
    for ([[maybe_unused]] auto _ : state) SaveDataController::Find()->ResetForRestart();
}
BENCHMARK(LoadSave)->Name("Save/Load")->Args({2000, 60})->Args({8000, 240})->Unit(benchmark::kMillisecond);

void RepairSave(benchmark::State& state, bool hasChanged) {
    const BenchSave game;
    PlayerSaveData& save = CurrentSave();
    for ([[maybe_unused]] auto _ : state) {
        if (hasChanged) save.MarkDirty();
        save.InitializeRuntimeState();
    }
}
BENCHMARK_CAPTURE(RepairSave, Unchanged, false)->Name("Save/Repair/Unchanged");
BENCHMARK_CAPTURE(RepairSave, AllDirty, true)->Name("Save/Repair/AllDirty")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
