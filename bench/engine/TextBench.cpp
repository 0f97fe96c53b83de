#include <benchmark/benchmark.h>

#include "engine/render/draw/DrawList.h"
#include "engine/text/Font.h"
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

/// A kanji drawn for the first time at a size, thickened as far as the gaps between its strokes allow: 置 is among the
/// densest. Body text on a phone rasterises at 32 to 64 pixels, and 256 is the largest raster that a text takes.
void FirstDrawnKanji(benchmark::State& state) {
    const Font* face = Font::For(U'\u7F6E', "ja");
    std::vector<ShapedGlyph> glyphs;
    face->Shape(U"\u7F6E", 0, 1, glyphs);
    for (auto _ : state)
        benchmark::DoNotOptimize(face->Rasterize(glyphs.at(0).Id, static_cast<int>(state.range(0)), true));
}
BENCHMARK(FirstDrawnKanji)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
