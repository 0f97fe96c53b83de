/*
 * Times whole frames of the arrow puzzle at its largest, from the engine's tick to the collected
 * draw list. The setup goes through the game's own session and scene loading, then changes a few
 * arrows so that they can be launched again and again without emptying the board.
 */
#include <benchmark/benchmark.h>

#include "data/gamedata/GameDataContainer.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Camera.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionFactory.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "support/BenchEngine.h"

namespace qm {
namespace {

/// The frame's updates and its draw list, on the full 24 by 32 board with ten arrows always on their way.
void LargestBoardFrame(benchmark::State& timer) {
    constexpr int Difficulty = 4;
    constexpr int MovingArrows = 10;
    BenchEngine engine;
    GameDataContainer::Initialize();
    // The board's mask depends on the seed, so seeds are tried from 0 until one gives the full
    // size.
    int seed = 0;
    while (ArrowSessionFactory::ResolveMask(Difficulty, seed)->Size != Vec2Int(24, 32)) ++seed;
    // Set before the scene is loaded, so that the session is prepared from this difficulty and
    // seed.
    ArrowSessionContext::SetPending({.DifficultyIndex = Difficulty, .Seed = seed});
    Scenes::Load("Arrow");
    const ArrowScene scene = ArrowSessionManager::PrepareArrowScene();
    // Three seconds of frames, at the default sixtieth each, pass before the arrows are taken.
    for (int frame = 0; frame < 180; ++frame) engine.Tick();

    // These run ahead and retrace their steps, so that the board stays full.
    const auto arrows = scene.GameController->SpawnedArrows();
    for (int i = 0; i < MovingArrows; ++i) {
        const Vec2 head = arrows[i]->CurrentHeadPoint();
        // The path goes on in the direction from tail to head: with the head at (5, 3) and the
        // tail at (4, 3), its twelve points run from (6, 3) to (17, 3).
        const Vec2 forward = head - arrows[i]->CurrentTailPoint();
        std::vector<Vec2> path;
        for (float cells = 1; cells <= 12; ++cells) path.push_back(head + forward * cells);
        // With its listeners gone, an escape of this arrow is no longer reported to the game.
        arrows[i]->OnEscapeConfirmed.Clear();
        arrows[i]->ConfigureCustomTravelPath(path, {}, false, false);
    }

    DrawList list;
    for (auto _ : timer) {
        // Asked of all ten in each frame, so that an arrow that is back sets out again at once.
        for (int i = 0; i < MovingArrows; ++i) arrows[i]->TryLaunch();
        engine.Tick();
        DrawQueue::Instance().Collect(scene.Camera.Get(), list);
    }
    timer.counters["arrows"] = static_cast<double>(arrows.size());
    timer.counters["draw_calls"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(LargestBoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
