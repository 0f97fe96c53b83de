#include <benchmark/benchmark.h>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

/// The town hall by itself, over sixty cats in costumes: as many as the ten regions hold.
class BenchTownHall : public BenchSave {
public:
    BenchTownHall() {
        GameLogic::Initialize();
        Window =
            Template::Load("Art/UI/Prefab/Window/TownHallWindow")->Instantiate(nullptr)->GetComponent<UIWindow>();
        Window->Show(false);
        Tick();
    }
    ~BenchTownHall() { GameLogic::Dispose(); }

    Handle<UIWindow> Window;
};

void OpenTownHall(benchmark::State& state) {
    BenchTownHall hall;
    for (auto _ : state) {
        hall.Window->Hide(false);
        hall.Window->Show(false);
        hall.Tick();
    }
}
BENCHMARK(OpenTownHall)->Name("OpenTownHall/60")->Unit(benchmark::kMillisecond);

/// With 0 the list stands still: the difference is what scrolling costs.
void TownHallFrame(benchmark::State& state) {
    BenchTownHall hall;
    const auto content = hall.Window->Object().GetComponentInChildren<ScrollView>()->Content();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + static_cast<int>(state.range(0))) % 12000;
        content->SetAnchoredPosition({-offset, 0});
        hall.Tick();
    }
}
BENCHMARK(TownHallFrame)->Name("TownHallFrame/60")->ArgName("scroll")->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
