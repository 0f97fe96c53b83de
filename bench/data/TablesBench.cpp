#include <string>

#include <benchmark/benchmark.h>

#include "core/Log.h"
#include "core/time/DateTime.h"
#include "data/gamedata/GameDataContainer.h"
#include "framework/utils/CSVReader.h"

namespace qm {
namespace {

/// From the files on disk to every row and index.
void LoadAllTables(benchmark::State& state) {
    Log::SetFilter(LogLevel::Warning);
    for (auto _ : state) {
        GameDataContainer::Reset();
        GameDataContainer::Initialize();
    }
}
BENCHMARK(LoadAllTables)->Unit(benchmark::kMillisecond);

void FindOpenEventPeriods(benchmark::State& state) {
    Log::SetFilter(LogLevel::Warning);
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();
    const DateTime lateInTheSchedule = DateTime::Utc(2035, 10, 20);
    for (auto _ : state) benchmark::DoNotOptimize(GameDataContainer::GetOpenLiveOpsPeriods(lateInTheSchedule));
}
BENCHMARK(FindOpenEventPeriods);

/// One line of many quoted cells, on which looking ahead from each comma would be quadratic.
void ReadLongCsvLine(benchmark::State& state) {
    std::string line;
    for (int cell = 0; cell < state.range(0); ++cell) line += "\"a,b\",";
    const std::string text = line + '\n' + line;
    for (auto _ : state) benchmark::DoNotOptimize(CSVReader::Read(text));
}
BENCHMARK(ReadLongCsvLine)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
