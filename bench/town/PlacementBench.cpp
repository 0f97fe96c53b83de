/*
 * Times three things in a crowded town: opening it, putting down one object and dragging one
 * about. Each benchmark makes its own CrowdedTown, and the last two open it and tick once before
 * they look up components in the scene. Opening and placing are undone with the timer paused,
 * while the drag goes on from pass to pass.
 */
#include <benchmark/benchmark.h>

#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/CrowdedTown.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/input/TownPointerInputRouter.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSystem.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

void BuildTown(benchmark::State& state) {
    CrowdedTown town(static_cast<int>(state.range()));
    for (auto _ : state) {
        const auto scene = town.Open();
        town.Engine.Tick();
        // The scene goes away off the clock, with the tick that follows, so the next pass opens
        // the town anew.
        state.PauseTiming();
        Scenes::Unload(scene);
        town.Engine.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BuildTown)->Arg(400)->Arg(2000)->Unit(benchmark::kMillisecond);

/// The whole frame: the depth sort, and handing the obstacles to the worker that builds the navigation mesh.
void PlaceOneObject(benchmark::State& state) {
    CrowdedTown town(400);
    town.Open();
    town.Engine.Tick();
    const auto placement = Scenes::FindComponent<TownPlacementSystem>();
    const Vec3Int freeCell = CrowdedTown::SuburbOrigin + Vec3Int(3, 1, 0);
    for (auto _ : state) {
        if (!placement->TryPlaceByIndex(1002, freeCell)) state.SkipWithError("The cell is taken.");
        town.Engine.Tick();
        state.PauseTiming();
        // Empties the cell off the clock, since the next pass places at the same one.
        placement->TryRemoveAtCell(freeCell, TileObjectLayer::Object, false);
        town.Engine.Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(PlaceOneObject)->Iterations(200)->Unit(benchmark::kMillisecond);

/// A whole frame of carrying a cushion through the crowd, reaching another cell once in so many frames.
void DragAmongObjects(benchmark::State& state) {
    CrowdedTown town(400);
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    Scenes::Load(SceneName::Manager);
    town.Open();
    town.Engine.Tick();
    UIManager::Instance()->Push(WindowIds::TownEdit, false).Forget();
    town.Engine.Tick();

    // Straight to the handler, since the suburb lies where the camera cannot go.
    const auto editor = Scenes::FindComponent<TownEditInputHandler>();
    Scenes::FindComponent<TownPointerInputRouter>()->SetEnabled(false);
    const Vec3Int cushion = CrowdedTown::SuburbOrigin + Vec3Int(0, 1, 0);
    const auto land = Scenes::FindComponent<TownTilemapSystem>();
    const auto middleOf = [&](Vec3Int cell) { return land->GetCellCenterWorld(cell); };
    // A press and release on the cushion, then a second press with no release, so the moves in the
    // loop come with the pointer still down.
    editor->HandleEditModePointerDown({0, 0}, 0, cushion, middleOf(cushion));
    editor->HandlePointerUp({0, 0}, 0);
    editor->HandleEditModePointerDown({0, 0}, 0, cushion, middleOf(cushion));
    int frame = 0;
    for (auto _ : state) {
        // The division comes first: with an argument of 6, frames 0 to 5 give step 0, frames 144
        // to 149 give step 24, and frame 150 is back at the cushion's own cell.
        const int step = frame++ / static_cast<int>(state.range()) % 25;
        const Vec3Int cell = cushion + Vec3Int(step, step, 0);
        editor->HandlePointerMove({100, 100}, 0, cell, middleOf(cell));
        town.Engine.Tick();
    }
    // Without a drag the loop would have timed frames that carry nothing.
    if (!editor->IsEditDragActive()) state.SkipWithError("Nothing was carried.");
}
BENCHMARK(DragAmongObjects)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
