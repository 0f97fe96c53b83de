#include <benchmark/benchmark.h>

#include "engine/canvas/layout/LayoutStats.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"

namespace qm {
namespace {

/// The profile window by itself, over a player with this many cats, each a skeleton in a costume.
class BenchProfile : public BenchSave {
public:
    explicit BenchProfile(int catCount) : BenchSave(0, catCount) {
        GameLogic::Initialize();
        Window =
            Template::Load("Art/UI/Prefab/Window/ProfileEditWindow")->Instantiate(nullptr)->GetComponent<UIWindow>();
        Window->Show(false);
        Tick();
    }
    ~BenchProfile() { GameLogic::Dispose(); }

    Handle<UIWindow> Window;
};

/// Building the list of cats is most of it.
void OpenProfileEdit(benchmark::State& state) {
    BenchProfile profile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        profile.Window->Hide(false);
        profile.Window->Show(false);
        profile.Tick();
    }
    state.counters["cells"] =
        static_cast<double>(profile.Window->Object().GetComponentsInChildren<OwnedCatCell>().size());
}
BENCHMARK(OpenProfileEdit)->Arg(60)->Unit(benchmark::kMillisecond);

/// A frame of the open window in which nothing changes: the cats idle, and nothing is laid out again.
void ProfileEditFrame(benchmark::State& state) {
    BenchProfile profile(60);
    const std::uint64_t layoutsBefore = LayoutStats::SolvedCount();
    for (auto _ : state) profile.Tick();
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(LayoutStats::SolvedCount() - layoutsBefore),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(ProfileEditFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
