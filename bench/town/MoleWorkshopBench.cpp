#include <benchmark/benchmark.h>

#include "data/savedata/SaveDataController.h"
#include "logic/GameLogic.h"
#include "support/BenchWindow.h"
#include "support/CrowdedTown.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "ui/windows/workshop/ClaimManagementWindow.h"
#include "ui/windows/workshop/ManagementModeWindow.h"

namespace qm {
namespace {

/// Every object of a crowded town brought up to the save after a builder change, a quarter of them under upgrade.
/// The budget for 400 objects is 1 ms.
void FullRefresh(benchmark::State& timer) {
    CrowdedTown town(static_cast<int>(timer.range()));
    GameLogic::Initialize();
    PlayerSaveData& save = SaveDataController::Instance()->PlayerData();
    const std::int64_t now = MoleWorkshopSystem::NowEpochSeconds();
    for (std::size_t i = 0; i < save.PlacedTiles().size(); i += 4) {
        save.PlacedTiles()[i]->State = TileObjectState::Upgrading;
        save.PlacedTiles()[i]->UpgradeEndAt = now + 3600;
    }
    town.Open();
    town.Engine.Tick();
    const auto system = SceneObject::Create("MoleWorkshop")->AddComponent<MoleWorkshopSystem>();
    town.Engine.Tick();
    for (auto _ : timer) system->RefreshAll();
    GameLogic::Dispose();
}
BENCHMARK(FullRefresh)->Name("MoleWorkshop/FullRefresh")->Arg(400)->Unit(benchmark::kMillisecond);

/// A long-time player's save with 50 upgrades under way, and the mode open without a selection.
class ManagementBench : public BenchWindow {
public:
    static constexpr int UpgradeCount = 50;

    ManagementBench() : BenchWindow("Art/UI/Prefab/Window/ManagementModeWindow") {
        PlayerSaveData& save = CurrentSave();
        save.Town().SetMoleBuilderCount(MoleWorkshopLogic::MaxBuilderCount);
        const std::int64_t now = MoleWorkshopSystem::NowEpochSeconds();
        for (int i = 0; i < UpgradeCount; ++i) {
            save.PlacedTiles()[i]->State = TileObjectState::Upgrading;
            save.PlacedTiles()[i]->UpgradeEndAt = now + 60 * (i + 1);
        }
        Reopen();
    }
};

/// What a second of the unselected view costs: the builders, the list of upgrades and the quick upgrade. 1 ms.
void ManagementTick(benchmark::State& timer) {
    ManagementBench bench;
    for (auto _ : timer) {
        timer.PauseTiming();
        // The frames before the second is up, so that the timed frame runs the tick.
        for (int frame = 0; frame < 19; ++frame) bench.Tick(0.05f);
        timer.ResumeTiming();
        bench.Tick(0.06f);
    }
}
BENCHMARK(ManagementTick)->Name("ManagementTick/50")->Unit(benchmark::kMillisecond);

void OpenManagementMode(benchmark::State& timer) {
    ManagementBench bench;
    for (auto _ : timer) bench.Reopen();
}
BENCHMARK(OpenManagementMode)->Unit(benchmark::kMillisecond);

/// Five finished upgrades, which scroll. Seeing them uses them up, so each showing has them afresh.
void OpenClaimManagement(benchmark::State& timer) {
    BenchWindow bench("Art/UI/Prefab/Window/ClaimManagementWindow");
    const auto system = SceneObject::Create("MoleWorkshop")->AddComponent<MoleWorkshopSystem>();
    for (auto _ : timer) {
        timer.PauseTiming();
        for (int i = 0; i < 5; ++i) system->Add(CurrentSave().PlacedTiles()[i]->InstanceId);
        timer.ResumeTiming();
        bench.Reopen();
    }
}
BENCHMARK(OpenClaimManagement)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
