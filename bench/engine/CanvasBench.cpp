/*
 * Measures a canvas on which nothing changes, once for the cost of layout and batching and once
 * for a pointer query. Both benchmarks start an engine, build the same scrolling grid from
 * templates and lay it out before the timed loop, so the loop meets a settled canvas.
 */
#include <benchmark/benchmark.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/templates/Template.h"
#include "support/Allocations.h"
#include "support/BenchEngine.h"

namespace qm {
namespace {

/// A hundred cells of five elements each, all in view.
Handle<SceneObject> MakeFullCanvas() {
    const auto root = Template::Parse(R"(
        <Object>
          <Canvas/>
          <ScrollView name="List" margin="20">
            <GridLayout name="Content" anchor="top" size="fill auto" cell="96 170" spacing="8"/>
          </ScrollView>
        </Object>)")
                          ->Instantiate();
    // The four images and the label are the five elements of a cell; the button and the column
    // around them hold them.
    const TemplateRef cell = Template::Parse(R"(
        <Button>
          <Image sprite="Particles/Glow"/>
          <Column name="Face" margin="6">
            <Image sprite="Particles/Ring"/>
            <Image name="Icon" sprite="Particles/Star" size="60"/>
            <Image name="Bar" sprite="Particles/Puff" size="fill 20" fill="0.6"/>
            <Label name="Amount" text="x25" fontSize="32"/>
          </Column>
        </Button>)");
    const auto content = root->Find("Content");
    for (int i = 0; i < 100; ++i) cell->Instantiate(content);
    // Solves the first layout here, so that its cost stays out of the timed loops.
    Canvas::ForceUpdate();
    return root;
}

/// A frame's layout pass and batching for 500 elements that did not change. The budget is 0.2 ms, with no layout and
/// no allocation.
void DrawUnchangedCanvas(benchmark::State& timer) {
    const BenchEngine engine;
    MakeFullCanvas();
    DrawList list;
    // A first collection before the allocations are counted, so that what the list needs to grow
    // to its full size is not charged to the frames.
    DrawQueue::Instance().Collect(nullptr, list);
    const int64_t allocationsBefore = AllocationCount();
    for (auto _ : timer) {
        Canvas::ForceUpdate();
        DrawQueue::Instance().Collect(nullptr, list);
    }
    // The counter divides the total by the iterations: 300 allocations over 100 frames would show
    // as 3.
    timer.counters["allocations"] = benchmark::Counter(static_cast<double>(AllocationCount() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
    // The list holds the last frame alone, so these two are figures for one frame and are not
    // averaged.
    timer.counters["vertices"] = static_cast<double>(list.Vertices().size());
    timer.counters["draw_calls"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(DrawUnchangedCanvas)->Unit(benchmark::kMillisecond);

void RaycastFullCanvas(benchmark::State& timer) {
    const BenchEngine engine;
    MakeFullCanvas();
    for (auto _ : timer) benchmark::DoNotOptimize(UIRaycast::IsOverUI({250, 500}));
}
BENCHMARK(RaycastFullCanvas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
