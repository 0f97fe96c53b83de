/*
 * Times the building of a navigation mesh and a search across it, both on the same generated town
 * of 48 by 48 cells.
 */
#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/tilemap/Grid.h"

namespace qm {
namespace {

constexpr int Side = 48;
const IsometricLayout Cells;

/// One cell in eight holds an object.
NavGeometry CrowdedTown() {
    NavGeometry town;
    // The fixed seed gives both benchmarks the same obstacles, and the same way through them, on
    // each run.
    Random random(1);
    for (int i = 0; i < Side * Side; ++i) {
        // The index runs row by row: 50 is cell (2, 1), whose corners reach to (3, 2).
        const auto corner = [i](int x, int y) { return Cells.CellToLocal({i % Side + x, i / Side + y}); };
        town.Ground.push_back({corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)});
        if (random.Chance(0.125)) town.Obstacles.push_back(town.Ground.back());
    }
    return town;
}

void BuildTownMesh(benchmark::State& state) {
    const NavGeometry town = CrowdedTown();
    for (auto _ : state) benchmark::DoNotOptimize(NavMesh(town));
}
BENCHMARK(BuildTownMesh)->Unit(benchmark::kMillisecond);

void PathAcrossTown(benchmark::State& state) {
    const NavMesh mesh(CrowdedTown());
    for (auto _ : state) {
        // From cell (3, 3) to cell (44, 44), nearly the whole diagonal.
        const NavPath path = mesh.FindPath(Cells.CellCenter({3, 3, 0}), Cells.CellCenter({Side - 4, Side - 4, 0}));
        if (path.Status != NavPathStatus::Complete) state.SkipWithError("The town cannot be crossed.");
    }
}
BENCHMARK(PathAcrossTown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
