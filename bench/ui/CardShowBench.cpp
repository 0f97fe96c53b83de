#include <benchmark/benchmark.h>

#include "core/time/Clock.h"
#include "data/savedata/events/CardShowProgress.h"
#include "data/savedata/events/LiveOpsSaveDomain.h"
#include "engine/canvas/layout/LayoutStats.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/draw/DrawQueue.h"
#include "engine/templates/Template.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/cardshow/windows/CardShowBoard.h"
#include "events/cardshow/windows/LiveOpsEventWindow_4.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/BenchSave.h"

namespace qm {
namespace {

constexpr int CardCount = 16;

/// The Card Show window on the screen's canvas, with a table of sixteen face-down cards.
class BenchCards : public BenchSave {
public:
    BenchCards() : BenchSave(0, 0) {
        Clock::UseVirtual(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
        GameLogic::Initialize();
        FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot1);
        auto& frame = GameLogic::LiveOpsEvent();
        frame.AddToken(CardShowEventLogic::EventIndex, 10);
        // The first turn deals stage 1; the table is then laid as one of stage 5's.
        GameLogic::CardShow().FlipCard(0);
        const auto progress = frame.FindProgress<CardShowProgress>(CardShowEventLogic::EventIndex);
        progress->CurrentStage = 5;
        progress->CardStates.assign(CardCount, CardShowCardState::Unrevealed);
        progress->IsTargetCard.assign(CardCount, false);
        progress->IsTargetCard[3] = progress->IsTargetCard[9] = true;
        progress->FoundInCurrentBoard = 0;

        const auto canvas = Template::Parse(R"(<Object layer="UI"><Canvas/></Object>)")->Instantiate();
        Window = Template::Load("Art/UI/Prefab/Window/LiveOpsEventWindow_4")
                     ->Instantiate(canvas)
                     ->GetComponent<LiveOpsEventWindow_4>();
        Window->Show(false);
        Settle();
    }
    ~BenchCards() {
        GameLogic::Dispose();
        Clock::UseSystem();
    }

    CardShowBoard& Board() const { return *Window->Board(); }
    /// The frame's updates and what it hands to drawing.
    void Frame() {
        Tick();
        DrawQueue::Instance().Collect(nullptr, List);
    }
    void Settle() {
        for (int frame = 0; frame < 600 && !Board().AnimationTail().IsDone(); ++frame) Tick();
    }
    /// Starts a sequence and runs it past its first frames, where the homes are measured with the layout on.
    void Start(void (CardShowBoard::*sequence)()) {
        (Board().*sequence)();
        Tick();
        Tick();
    }

    Handle<LiveOpsEventWindow_4> Window;
    DrawList List;
};

/// Frames of a board-wide sequence over sixteen cards; "layouts" counts the rectangles laid out a frame, which must be
/// 0 while the cards move.
void RunSequenceFrames(benchmark::State& state, void (CardShowBoard::*sequence)()) {
    BenchCards cards;
    state.counters["cards"] = static_cast<double>(cards.Board().Cells().size());
    cards.Start(sequence);
    std::uint64_t layouts = 0;
    for (auto _ : state) {
        if (cards.Board().AnimationTail().IsDone()) {
            state.PauseTiming();
            cards.Start(sequence);
            state.ResumeTiming();
        }
        const std::uint64_t before = LayoutStats::SolvedCount();
        cards.Frame();
        // The end of a sequence turns the layout back on, which lays the cards out once.
        if (!cards.Board().AnimationTail().IsDone()) layouts += LayoutStats::SolvedCount() - before;
    }
    state.counters["layouts"] = benchmark::Counter(static_cast<double>(layouts), benchmark::Counter::kAvgIterations);
}

void CardBoardSpread(benchmark::State& state) {
    RunSequenceFrames(state, &CardShowBoard::PlayShuffleIntro);
}
BENCHMARK(CardBoardSpread)->Name("CardBoard/Spread16")->Unit(benchmark::kMicrosecond);

void CardBoardShuffle(benchmark::State& state) {
    RunSequenceFrames(state, &CardShowBoard::PlayShuffle);
}
BENCHMARK(CardBoardShuffle)->Name("CardBoard/Shuffle16")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
