#include <benchmark/benchmark.h>

#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/promotions/PromotionEntryCell.h"
#include "ui/windows/season/SeasonPassEntryCell.h"

namespace qm {
namespace {

constexpr std::string_view PassTemplate = "Art/UI/Prefab/Window/SeasonPassWindow";

/// A long-time player halfway up the pass of the season on now.
class BenchPass : public BenchSave {
public:
    BenchPass() {
        GameLogic::Initialize();
        PromotionRedDotService::InitializeRuntimeNodes();
        SeasonPassRedDotService::InitializeRuntimeNodes();
        GameLogic::SeasonPass().SyncSeasonOnEntry();
        GameLogic::SeasonPass().AddExp(90);
    }
    ~BenchPass() { GameLogic::Dispose(); }

    Handle<UIWindow> Make() {
        const auto window = Template::Load(PassTemplate)->Instantiate(nullptr)->GetComponent<UIWindow>();
        window->Show(false);
        Tick();
        return window;
    }
};

/// The first show makes its twenty cells; a later one binds them again.
void OpenSeasonPass(benchmark::State& state) {
    BenchPass pass;
    const bool isFirst = state.range(0) == 0;
    Handle<UIWindow> window = isFirst ? nullptr : pass.Make();
    for (auto _ : state) {
        if (isFirst) {
            window = pass.Make();
            state.PauseTiming();
            window->Object().DestroyNow();
            state.ResumeTiming();
        } else {
            window->Hide(false);
            window->Show(false);
            pass.Tick();
        }
    }
}
BENCHMARK(OpenSeasonPass)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// A frame with the pass open: its clock is the only label that changes, once a second.
void SeasonPassFrame(benchmark::State& state) {
    BenchPass pass;
    const auto window = pass.Make();
    for (auto _ : state) pass.Tick();
}
BENCHMARK(SeasonPassFrame)->Unit(benchmark::kMicrosecond);

/// What the main screen asks of its promotion entries ten times a second, when nothing has changed; the pass's entry
/// keeps its own clock, once a second.
void MainEntries(benchmark::State& state) {
    BenchPass pass;
    const auto passEntry = Template::Load("UI/Season/SeasonPassEntry")->Instantiate<SeasonPassEntryCell>(nullptr);
    passEntry->OnInitialize();
    std::vector<Handle<PromotionEntryCell>> promotions;
    for (int i = 0; i < 3; ++i) {
        promotions.push_back(Template::Load("UI/Promotion/PromotionEntry")->Instantiate<PromotionEntryCell>(nullptr));
        promotions.back()->OnInitialize();
    }
    pass.Tick();
    for (auto _ : state) {
        for (const auto& entry : promotions) entry->Refresh();
    }
}
BENCHMARK(MainEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
