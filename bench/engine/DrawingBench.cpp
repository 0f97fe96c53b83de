/*
 * Measures the path from moved scene objects to finished batches for a crowd of sprites under one
 * camera. The scene is built once from a fixed random seed, so runs of the same build draw the
 * same picture, and the loop then moves each object and collects the draw list again.
 */
#include <benchmark/benchmark.h>
#include <vector>

#include "core/Random.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/view/Camera.h"
#include "support/BenchEngine.h"

namespace qm {
namespace {

/// Moves, sorts and batches 2,000 sprites of mixed order, all in view. The budget is 0.5 ms and 20 draw calls.
void DrawTwoThousandSprites(benchmark::State& timer) {
    const BenchEngine engine;
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    const std::vector<SpriteRef> sprites = Sprite::LoadAll("Particles");
    const MaterialRef additive = Material::Load("Additive");

    Random random(1);
    std::vector<Handle<SceneObject>> objects;
    for (int i = 0; i < 2000; ++i) {
        const auto renderer = objects.emplace_back(SceneObject::Create("Sprite"))->AddComponent<SpriteRenderer>();
        renderer->SetSprite(random.Pick(sprites));
        renderer->SetSortingOrder(random.Range(-500, 500));
        // About one sprite in five takes the second material, which splits batches wherever it
        // meets the first in drawing order.
        if (random.Chance(0.2)) renderer->SetMaterial(additive);
        renderer->Object().SetLocalPosition(Vec2(random.Range(-2.5f, 2.5f), random.Range(-4.5f, 4.5f)));
    }

    DrawList list;
    Vec3 step(0.01f, 0.01f, 0);
    for (auto _ : timer) {
        // The step changes sign each frame, so the sprites swing between two places 0.01 apart on
        // each axis and do not drift out of view.
        step = -step;
        for (const Handle<SceneObject>& object : objects) object->SetLocalPosition(object->LocalPosition() + step);
        DrawQueue::Instance().Collect(camera.Get(), list);
    }
    // A sprite is four vertices, so 8,000 vertices are 2,000 sprites.
    timer.counters["sprites"] = static_cast<double>(list.Vertices().size() / 4);
    timer.counters["draw_calls"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(DrawTwoThousandSprites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
