#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/templates/Template.h"
#include "events/fishmerge/FishMergeEventLogic.h"
#include "events/fishmerge/windows/FishMergeBoard.h"
#include "events/fishmerge/windows/LiveOpsEventWindow_3.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

/// The Fish Merge window on the screen's canvas, on a board of one kind of fish in every other cell.
class BenchFishMerge : public BenchSave {
public:
    BenchFishMerge() : BenchSave(0, 0) {
        Clock::UseVirtual(*DateTime::TryParseUtc("2026-06-26T06:00:00Z"));
        FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot1);
        GameLogic::Initialize();
        GameLogic::LiveOpsEvent().AddToken(FishMergeEventLogic::EventIndex, 100000);
        const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
        Window =
            Template::Load("Art/UI/Prefab/Window/LiveOpsEventWindow_3")->Instantiate(canvas)->GetComponent<UIWindow>();
        Merge = Window.As<LiveOpsEventWindow_3>();
        Window->Show(false);
        for (int frame = 0; frame < 3; ++frame) Tick();
    }
    ~BenchFishMerge() {
        GameLogic::Dispose();
        Clock::UseSystem();
    }

    void FillEveryOtherCell(int level) {
        for (int cell = 0; cell < FishMergeBoard::CellCount; cell += 2)
            GameLogic::FishMerge().SetCellForDebug(cell, level);
    }
    Vec2 CellPoint(int cell) const { return Merge->Board()->GetCellRect(cell)->ScreenBounds().Center(); }
    /// The frame's updates and what it hands to drawing.
    void Frame() {
        Tick();
        DrawQueue::Instance().Collect(nullptr, List);
    }

    Handle<UIWindow> Window;
    Handle<LiveOpsEventWindow_3> Merge;
    DrawList List;
};

/// One drag notification of a fish carried over the board: it follows the finger, the 35 cells are searched for the one
/// under it, and the highlight moves between a fish that would merge and one that would not. The budget is 0.05 ms.
void FishMergeDragFrame(benchmark::State& state) {
    BenchFishMerge merge;
    merge.FillEveryOtherCell(2);
    const auto board = merge.Merge->Board();
    const auto fish = board->GetFishAt(0);
    PointerEvent event{.Position = merge.CellPoint(0), .PressPosition = merge.CellPoint(0)};
    fish->OnBeginDrag(event);
    // The last cell of the board, the slowest to find: a match, then its empty neighbour.
    const Vec2 points[] = {merge.CellPoint(34), merge.CellPoint(33)};
    int step = 0;
    for (auto _ : state) {
        event.Position = points[++step % 2];
        fish->OnDrag(event);
    }
    state.counters["highlighted"] = board->HighlightedCell();
    fish->OnEndDrag(event);
}
BENCHMARK(FishMergeDragFrame)->Unit(benchmark::kMicrosecond);

/// A frame of the window while the net is held: a cast every 0.15 s, each fish in the air to its cell and the save
/// written at the end of the frame that cast. The board is emptied out of the timing whenever it fills. The budget is
/// the 16.7 ms of a frame at 60 a second.
void FishMergeHoldNetFrame(benchmark::State& state) {
    BenchFishMerge merge;
    int frames = 0;
    for (auto _ : state) {
        // 0.15 s at 60 frames a second.
        if (++frames % 9 == 0) {
            if (!GameLogic::FishMerge().HasEmptyCell()) {
                state.PauseTiming();
                for (int cell = 0; cell < FishMergeBoard::CellCount; ++cell)
                    GameLogic::FishMerge().SetCellForDebug(cell, 0);
                merge.Frame();
                state.ResumeTiming();
            }
            merge.Merge->HandleNetRepeatTick();
        }
        merge.Frame();
    }
    state.counters["casts"] =
        static_cast<double>(100000 - GameLogic::LiveOpsEvent().GetTokenAmount(FishMergeEventLogic::EventIndex));
}
BENCHMARK(FishMergeHoldNetFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qm
