#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "engine/templates/Template.h"
#include "events/frame/windows/LiveOpsEventEntryCell.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "support/Allocations.h"
#include "support/BenchSave.h"
#include "support/TestTables.h"

namespace qm {
namespace {

/// Four events at once, one of them only its shop: more than the calendar ever holds.
constexpr std::string_view FourPeriods =
    "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
    "1,1,1,2026-06-08 00:00,2026-06-15 00:00,\n"
    "2,2,2,2026-06-08 00:00,2026-06-15 00:00,\n"
    "3,7,3,2026-05-15 00:00,2026-06-05 00:00,2026-06-12 00:00\n"
    "4,5,3,2026-06-05 00:00,2026-06-26 00:00,2026-06-29 00:00\n";

/// The main screen's doors, refreshed as the group's poll and the logic's events do: each event looked up again, the
/// cells bound and ordered. The budget for four is 0.1 ms, with no allocation after the first.
void EventEntryCellsRefresh(benchmark::State& state) {
    Clock::UseVirtual(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
    {
        BenchSave save(0, 0);
        LoadTables({{"data_live_ops_event_period", std::string(FourPeriods)}});
        GameLogic::Initialize();
        LiveOpsRedDotService::InitializeRuntimeNodes();
        for (const auto slot :
             {FeatureType::LiveOpsEventSlot1, FeatureType::LiveOpsEventSlot2, FeatureType::LiveOpsEventSlot3})
            FeatureUnlockLogic::OpenForRun(slot);
        const auto group = Template::Parse(
                               R"(<Object><Canvas/><Column name="Doors">
                     <LiveOpsEventEntryCellGroup cellPrefab="UI/LiveOps/LiveOpsEventEntry" cellRoot="."/>
                   </Column></Object>)")
                               ->Instantiate(nullptr)
                               ->GetComponentInChildren<LiveOpsEventEntryCellGroup>();
        group->OnInitialize();
        group->Refresh();
        save.Tick();
        if (group->ActiveCells().size() != 4) state.SkipWithError("four doors were expected");

        const int64_t allocationsBefore = AllocationCount();
        for (auto _ : state) group->Refresh();
        state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                           benchmark::Counter::kAvgIterations);
        GameLogic::Dispose();
    }
    Clock::UseSystem();
}
BENCHMARK(EventEntryCellsRefresh)->Name("EventEntryCells/Refresh")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
