/*
 * Times reopening the shop window and one frame of it; the window is built outside the timed loop,
 * so its first load is not counted.
 */
#include <benchmark/benchmark.h>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "support/BenchWindow.h"

namespace qm {
namespace {

constexpr const char* Shop = "Art/UI/Prefab/Window/ShopWindow";

void OpenShop(benchmark::State& state) {
    BenchWindow shop(Shop);
    for (auto _ : state) shop.Reopen();
}
BENCHMARK(OpenShop)->Unit(benchmark::kMillisecond);

/// With 0 the list stands still: the difference is what scrolling costs.
void ShopFrame(benchmark::State& state) {
    BenchWindow shop(Shop);
    const auto content = shop.Window->Object().GetComponentInChildren<ScrollView>()->Content();
    int offset = 0;
    for (auto _ : state) {
        // Wraps the scroll: at 20 a frame, 1980 is followed by 0, so a round takes 100 frames.
        offset = (offset + static_cast<int>(state.range(0))) % 2000;
        content->SetAnchoredPosition({0, offset});
        shop.Tick();
    }
}
BENCHMARK(ShopFrame)->ArgName("scroll")->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
