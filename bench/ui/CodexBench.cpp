/*
 * Times showing the codex books and the quick menu again on a full save. BenchCollection fills the
 * save, then loads the window and shows it once, all before the timed loop. OpenWindow then hides,
 * shows and ticks that same window in each pass, so loading the template is not counted. The
 * benchmark functions only pass on a window id.
 */
#include <benchmark/benchmark.h>

#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

/// One window by itself, on a long-time player's save that has met every cat and owns every costume and every theme.
class BenchCollection : public BenchSave {
public:
    // The order matters: GameLogic is initialized before rewards are earned through it, and the
    // save is filled before its runtime state and the red dots are set up from it.
    explicit BenchCollection(std::string_view windowId) {
        GameLogic::Initialize();
        PlayerSaveData& save = CurrentSave();
        for (const auto& [id, cat] : GameDataContainer::CatsByIndex())
            save.CatsDomain().AdoptCatAtLeastOnce().push_back(id);
        for (const auto& [id, skin] : GameDataContainer::CatSkinsByIndex()) save.CatsDomain().CatSkin()[id] = 1;
        for (const auto& [theme, row] : GameDataContainer::TileObjectThemesByIndex()) {
            for (const auto& member : GameDataContainer::GetThemeMembers(theme))
                GameLogic::Reward().EarnGameItem({GameItemType::TileObject, 1, member.TileObjectId},
                                                 GameItemSource::Unknown);
        }
        save.InitializeRuntimeState();
        RedDotWiring::Start(save);
        Window = Template::Load(fmt::format("Art/UI/Prefab/Window/{}", windowId))
                     ->Instantiate(nullptr)
                     ->GetComponent<UIWindow>();
        Window->Show(false);
        Tick();
    }
    ~BenchCollection() { GameLogic::Dispose(); }

    Handle<UIWindow> Window;
};

/// Every show builds the whole book afresh.
void OpenWindow(benchmark::State& state, std::string_view windowId) {
    BenchCollection bench(windowId);
    for (auto _ : state) {
        // The constructor and each pass leave the window shown, so it has to be hidden first; the
        // hiding is timed too.
        bench.Window->Hide(false);
        bench.Window->Show(false);
        bench.Tick();
    }
}

// This wrapper gives the captures their names, such as OpenCodexBook/Cat.
void OpenCodexBook(benchmark::State& state, std::string_view windowId) {
    OpenWindow(state, windowId);
}
BENCHMARK_CAPTURE(OpenCodexBook, Cat, WindowIds::CodexBook)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCodexBook, Theme, WindowIds::CodexBookTheme)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenCodexBook, CatSkin, WindowIds::CodexBookCatSkin)->Unit(benchmark::kMillisecond);

void OpenQuickMenu(benchmark::State& state) {
    OpenWindow(state, WindowIds::QuickMenu);
}
BENCHMARK(OpenQuickMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
