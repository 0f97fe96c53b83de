#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/canvas/layout/LayoutStats.h"

namespace qm {

/// The benchmark's frames, each a step of a scroll from the top of a list to its end and back, with the layouts that
/// they solved, per frame. `scrollTo` takes the normalised position and runs the frame.
template <class ScrollTo>
void RunScrollFrames(benchmark::State& state, ScrollTo scrollTo) {
    float position = 1;
    float step = -0.02f;
    const std::uint64_t layoutsBefore = LayoutStats::SolvedCount();
    for (auto _ : state) {
        if (position + step < 0 || position + step > 1) step = -step;
        position += step;
        scrollTo(position);
    }
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(LayoutStats::SolvedCount() - layoutsBefore),
                                                   benchmark::Counter::kAvgIterations);
}

}  // namespace qm
