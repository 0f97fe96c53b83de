#include <benchmark/benchmark.h>

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "support/BenchSave.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

/// The shop by itself, on a long-time player's save.
class BenchShop : public BenchSave {
public:
    BenchShop() {
        GameLogic::Initialize();
        Window = Template::Load("Art/UI/Prefab/Window/ShopWindow")->Instantiate(nullptr)->GetComponent<UIWindow>();
        Window->Show(false);
        Tick();
    }
    ~BenchShop() { GameLogic::Dispose(); }

    Handle<UIWindow> Window;
};

void OpenShop(benchmark::State& state) {
    BenchShop shop;
    for (auto _ : state) {
        shop.Window->Hide(false);
        shop.Window->Show(false);
        shop.Tick();
    }
}
BENCHMARK(OpenShop)->Unit(benchmark::kMillisecond);

/// With 0 the list stands still: the difference is what scrolling costs.
void ShopFrame(benchmark::State& state) {
    BenchShop shop;
    const auto content = shop.Window->Object().GetComponentInChildren<ScrollView>()->Content();
    int offset = 0;
    for (auto _ : state) {
        offset = (offset + static_cast<int>(state.range(0))) % 2000;
        content->SetAnchoredPosition({0, offset});
        shop.Tick();
    }
}
BENCHMARK(ShopFrame)->ArgName("scroll")->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
