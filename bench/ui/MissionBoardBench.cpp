#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/templates/Template.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/missionboard/windows/MissionBoardWindow.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

/// A board's window on the screen's canvas in its week, half-way through its second stage, with the bonus quest's
/// row to bind as well.
template <class Window>
class BenchBoard : public BenchSave {
public:
    BenchBoard(std::string_view utcNow, std::string_view templatePath) : BenchSave(0, 0) {
        Clock::UseVirtual(*DateTime::TryParseUtc(utcNow));
        GameLogic::Initialize();
        FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot2);
        const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
        Board = Template::Load(templatePath)->Instantiate(canvas)->GetComponent<Window>();
        Board->Show(false);
        Tick();
    }
    ~BenchBoard() {
        GameLogic::Dispose();
        Clock::UseSystem();
    }

    template <class Logic>
    void ClearFirstStage(Logic& rules) {
        for (const auto* mission : rules.GetMissions(1)) {
            rules.AddProgress(mission->MissionType, mission->TargetAmount);
            rules.TryClaimMissionReward(mission->Index);
        }
        for (const auto* mission : rules.GetMissions(2)) rules.AddProgress(mission->MissionType, 1);
        // Past the flights and the stage clear.
        for (int frame = 0; frame < 300; ++frame) Tick();
    }

    Handle<Window> Board;
};

/// Tabs, rows, boxes, the final reward, the presenter and the bonus tab rebuilt from the rules, and the frame that lays
/// them out.
template <class Window>
void RunRefresh(benchmark::State& state, BenchBoard<Window>& board) {
    for (auto _ : state) {
        board.Board->RefreshAll();
        board.Tick();
    }
    state.counters["rows"] = static_cast<double>(board.Board->MissionCells().size());
}

void BearFishRefresh(benchmark::State& state) {
    BenchBoard<LiveOpsEventWindow_2> board("2026-12-16T12:00:00Z", "Art/UI/Prefab/Window/LiveOpsEventWindow_2");
    board.ClearFirstStage(GameLogic::BearFish());
    RunRefresh(state, board);
}
BENCHMARK(BearFishRefresh)->Name("MissionBoard/BearFishRefresh")->Unit(benchmark::kMicrosecond);

void OtterClapPartyRefresh(benchmark::State& state) {
    BenchBoard<LiveOpsEventWindow_6> board("2026-06-10T12:00:00Z", "Art/UI/Prefab/Window/LiveOpsEventWindow_6");
    board.ClearFirstStage(GameLogic::OtterClapParty());
    RunRefresh(state, board);
}
BENCHMARK(OtterClapPartyRefresh)->Name("MissionBoard/OtterClapPartyRefresh")->Unit(benchmark::kMicrosecond);

/// A frame of the otters' board with all three otters dancing and clapping in the bonus loop: the updates, the three
/// skeletons posed, and what goes to drawing.
void OtterClapPartyFrame(benchmark::State& state) {
    BenchBoard<LiveOpsEventWindow_6> board("2026-06-10T12:00:00Z", "Art/UI/Prefab/Window/LiveOpsEventWindow_6");
    auto& rules = GameLogic::OtterClapParty();
    for (int stage = 1; stage <= 3; ++stage) {
        for (const auto* mission : rules.GetMissions(stage)) {
            rules.AddProgress(mission->MissionType, mission->TargetAmount);
            rules.TryClaimMissionReward(mission->Index);
        }
    }
    for (int frame = 0; frame < 600; ++frame) board.Tick();
    DrawList list;
    for (auto _ : state) {
        board.Tick();
        DrawQueue::Instance().Collect(nullptr, list);
    }
}
BENCHMARK(OtterClapPartyFrame)->Name("MissionBoard/OtterClapPartyFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
