#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/render/view/Screen.h"
#include "engine/templates/Template.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/windows/SpookyCatTownGameTab.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

/// Spooky Cat Town's window on a 540 x 960 screen, its first walk long done, with baskets for a whole street.
class BenchSpookyStreet : public BenchSave {
public:
    BenchSpookyStreet() : BenchSave(0, 0) {
        Screen::SetSize({540, 960});
        Clock::UseVirtual(*DateTime::TryParseUtc("2026-10-20T12:00:00Z"));
        FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot3);
        GameLogic::Initialize();
        GameLogic::LiveOpsEvent().AddToken(SpookyCatTownEventLogic::EventIndex, 100000);
        GameLogic::SpookyCatTown().CompleteTutorial();
        const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
        Window =
            Template::Load("Art/UI/Prefab/Window/LiveOpsEventWindow_7")->Instantiate(canvas)->GetComponent<UIWindow>();
        Window->Show(false);
        Tab = Window.As<LiveOpsEventWindow_7>()->GameTab().As<SpookyCatTownGameTab>();
        for (int frame = 0; frame < 3; ++frame) Tick();
    }
    ~BenchSpookyStreet() {
        GameLogic::Dispose();
        Clock::UseSystem();
    }

    /// Plays on as a player would: knock at every house, the middle box, and walk past the ghost.
    void Play() const {
        SpookyCatTownGameView& view = Tab->GameView();
        switch (view.Phase()) {
            case SpookyCatTownPhase::AwaitingChoice: return view.HandleKnockClicked();
            case SpookyCatTownPhase::MysteryBox: return view.HandleBoxSelected(1);
            case SpookyCatTownPhase::SurpriseExchange: return view.HandlePassClicked();
            default: return;
        }
    }
    /// The frame's updates and what it hands to drawing.
    void Frame() {
        Tick();
        DrawQueue::Instance().Collect(nullptr, List);
    }

    Handle<UIWindow> Window;
    Handle<SpookyCatTownGameTab> Tab;
    DrawList List;
};

/// A frame of the game tab while the street is played without a pause: the night scrolling, the player's cat and the
/// door cat on their skeletons, doors, boxes with their glows and badges, the ghost tree with its bats. The budget is
/// 5 ms of update and draw submission.
void SpookyStreetFrame(benchmark::State& state) {
    BenchSpookyStreet street;
    int knocks = 0;
    const Subscription counting = GameLogic::SpookyCatTown().OnKnocked.Watch([&] { ++knocks; });
    for (auto _ : state) {
        street.Play();
        street.Frame();
    }
    state.counters["knocks"] = knocks;
    state.counters["vertices"] = static_cast<double>(street.List.Vertices().size());
}
BENCHMARK(SpookyStreetFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
