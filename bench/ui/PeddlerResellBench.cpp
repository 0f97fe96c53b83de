#include <benchmark/benchmark.h>

#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "town/placement/ITownPlacement.h"
#include "ui/windows/peddler/PeddlerResellModeWindow.h"

namespace qm {
namespace {

/// Each object's footprint centre is its cell.
class GridPlacement final : public ITownPlacement {
public:
    std::optional<Vec3Int> TryAutoPlace(int, std::optional<Vec3Int>, int) override { return {}; }
    bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int) override { return false; }
    Vec3 CellToWorld(Vec3Int cell) const override { return Vec3(cell); }
    std::optional<Vec3> TryGetFootprintCenterWorld(int, bool, Vec3Int origin) const override { return Vec3(origin); }
    bool TryRemoveAtCell(Vec3Int, TileObjectLayer, bool) override { return false; }
};

/// The resale mode chooses its price labels again: every placement is priced, projected and the nearest twenty kept.
/// The budget for 400 placements is 1 ms.
void ResellLabels(benchmark::State& timer) {
    BenchSave engine(static_cast<int>(timer.range()), 0);
    GameLogic::Initialize();
    const auto camera = SceneObject::Create("TownCamera")->AddComponent<Camera>();
    camera->Object().SetPosition({25, 4, -10});
    const GridPlacement placement;
    std::vector<PeddlerResellModeWindow::PriceLabelCandidate> candidates;
    for (auto _ : timer) {
        PeddlerResellModeWindow::ChoosePriceLabelCandidates(CurrentSave().PlacedTiles(), TileObjectLayer::Object,
                                                            placement, camera.Get(), Vec2(Screen::Size()), candidates);
        benchmark::DoNotOptimize(candidates.data());
    }
    GameLogic::Dispose();
}
BENCHMARK(ResellLabels)->Arg(400)->Unit(benchmark::kMillisecond);

/// What the mode pays each frame while the camera stands still: a look at the clock, and at the camera every fifth of
/// a second.
void ResellLabelsStillCamera(benchmark::State& timer) {
    PriceLabelCameraWatch watch;
    double now = 0;
    for (auto _ : timer) {
        now += 1.0 / 60;
        benchmark::DoNotOptimize(watch.ShouldRefresh(now, {25, 4, -10}, 8));
    }
}
BENCHMARK(ResellLabelsStillCamera)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace qm
