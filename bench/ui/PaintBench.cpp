#include <algorithm>

#include <benchmark/benchmark.h>

#include "support/Allocations.h"
#include "support/BenchWindow.h"
#include "ui/stack/WindowIds.h"
#include "ui/windows/paint/PaintColorOptionCell.h"
#include "ui/windows/paint/PaintModeWindow.h"

namespace qm {
namespace {

/// One of the dye works' windows by itself, over a long-time player's town, with paint and flowers in hand.
class BenchPaint : public BenchWindow {
public:
    explicit BenchPaint(std::string_view windowId) : BenchWindow(fmt::format("Art/UI/Prefab/Window/{}", windowId)) {
        PlayerSaveData& save = CurrentSave();
        save.Currency().SetPaint(50);
        save.Currency().SetFlowerRed(30);
        save.Currency().SetFlowerYellow(40);
        save.Currency().SetFlowerBlue(20);
        Reopen();
    }
};

/// Each show lays the ghosts over the whole town again, or reads the flowers afresh. The budget is 30 ms.
void OpenPaintWindow(benchmark::State& state, std::string_view windowId) {
    BenchPaint bench(windowId);
    for (auto _ : state) bench.Reopen();
}
BENCHMARK_CAPTURE(OpenPaintWindow, PaintMode, WindowIds::PaintMode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPaintWindow, FlowerExtractor, WindowIds::FlowerExtractor)->Unit(benchmark::kMillisecond);

/// One frame of the random chip's moving preview on a selected object: the hues a step further round, written into
/// the palette that the window holds. The budget is 0.05 ms, and it must not allocate.
void PaintRandomPreviewFrame(benchmark::State& state) {
    BenchPaint bench(WindowIds::PaintMode);
    const auto window = bench.Window.As<PaintModeWindow>();
    const auto& placements = CurrentSave().PlacedTiles();
    const auto bench1005 = std::ranges::find_if(placements, [](const auto& p) { return p->TileObjectId == 1005; });
    window->SelectTileObject((*bench1005)->InstanceId);
    for (const auto& cell : window->Object().GetComponentsInChildren<PaintColorOptionCell>()) {
        if (cell->PaletteIndex() == PaintModeWindow::RandomPaletteIndex) cell->OnClicked.Raise(cell->PaletteIndex());
    }
    if (!window->IsRandomPreviewRunning()) state.SkipWithError("the random preview did not start");
    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : state) window->StepRandomPreview(1.f / 60);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(PaintRandomPreviewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
