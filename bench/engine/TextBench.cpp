#include <benchmark/benchmark.h>

#include "engine/render/draw/DrawList.h"
#include "engine/text/TextBlock.h"

namespace qm {
namespace {

/// The worst that a label does in a frame: shape, wrap, shrink and draw a new text.
void ChangingLabel(benchmark::State& state) {
    TextBlock block;
    block.SetStyle({.Outline = {4}});
    block.SetBox({{0, 0}, {400, 90}});
    DrawList list;
    int count = 0;
    for (auto _ : state) {
        block.SetText(fmt::format("Pebble and <color=coral>{}</color> friends would like to move in.", ++count));
        list.Reset({{0, 0}, {1080, 1920}});
        for (const TextLayer& layer : block.Layers(list, {})) list.Add({layer.Texture.get()}, layer.Quads);
    }
}
BENCHMARK(ChangingLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
