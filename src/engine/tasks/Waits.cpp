/*
 * Keeps pending waits in two lists and ends them when the frame loop calls in. The wait functions
 * put an entry in a list, with its earliest frame and perhaps a condition, and hand out its task.
 * Resuming a list polls its entries, settles those that are due and then drops the finished.
 * `EndOfFrame` has a list of its own, while the other waits share `frameWaits`.
 */
#include "engine/tasks/Waits.h"

#include <vector>

#include "core/ProcessState.h"
#include "engine/Time.h"

namespace qm {
namespace {

class WaitList {
public:
    Task<> Add(int64_t earliestFrame, std::function<bool()> isOver, const CancellationToken& token) {
        // Allocated on its own, because the cancel callback keeps a reference to it that must stay
        // valid when the vector grows.
        Wait& wait = *_waits.emplace_back(new Wait{{}, earliestFrame, std::move(isOver), {}});
        wait.Cancellation = token.OnCancelled([&wait] { wait.Source.Cancel(); });
        return wait.Source.GetTask();
    }

    void Resume() {
        // The waits that resumed tasks add are left for the next time.
        for (size_t i = 0, count = _waits.size(); i < count; ++i) Poll(*_waits[i]);
        // Only after the loop, since erasing inside it would shift the entries it has yet to
        // reach.
        std::erase_if(_waits, [](const auto& wait) { return IsFinished(*wait); });
    }

private:
    struct Wait {
        TaskSource<> Source;
        int64_t EarliestFrame;
        std::function<bool()> IsOver;
        ScopeGuard Cancellation;
    };

    /// The condition of a wait that was abandoned may refer to a coroutine that is gone, so it is never asked again.
    static bool IsFinished(const Wait& wait) { return wait.Source.IsDone() || wait.Source.IsUnwanted(); }

    static void Poll(Wait& wait) {
        if (IsFinished(wait) || Time::FrameCount() < wait.EarliestFrame) return;
        try {
            if (!wait.IsOver || wait.IsOver()) wait.Source.SetResult();
        } catch (...) {
            // The error goes to whoever awaits this wait, and polling goes on with the next.
            wait.Source.SetError(std::current_exception());
        }
    }

    std::vector<std::unique_ptr<Wait>> _waits;
};

ProcessState<WaitList> frameWaits;
ProcessState<WaitList> endOfFrameWaits;

Task<> WaitForClock(double (*now)(), Seconds duration, const CancellationToken& token) {
    // The slack keeps a delay of a whole number of frames from taking one more by rounding.
    const double end = now() + duration.Value - 1e-5;
    // With the next frame as the earliest, even a delay of zero lasts until then.
    return frameWaits->Add(Time::FrameCount() + 1, [now, end] { return now() >= end; }, token);
}

}  // namespace

Task<> NextFrame(CancellationToken token) {
    return DelayFrames(1, token);
}

Task<> DelayFrames(int frames, CancellationToken token) {
    return frameWaits->Add(Time::FrameCount() + frames, nullptr, token);
}

Task<> EndOfFrame(CancellationToken token) {
    return endOfFrameWaits->Add(0, nullptr, token);
}

Task<> Delay(Seconds duration, CancellationToken token) {
    return WaitForClock(Time::Now, duration, token);
}

Task<> DelayUnscaled(Seconds duration, CancellationToken token) {
    return WaitForClock(Time::UnscaledNow, duration, token);
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    if (!token.IsCancelled() && condition()) return {};
    return frameWaits->Add(0, std::move(condition), token);
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil([condition = std::move(condition)] { return !condition(); }, token);
}

void CancelAfter(CancellationSource source, Seconds duration) {
    // The delay listens to the source's own token, so it ends early if something else cancels the
    // source first.
    DelayUnscaled(duration, source.Token()).OnDone([source] { source.Cancel(); });
}

void detail::ResumeFrameWaits() {
    frameWaits->Resume();
}

void detail::ResumeEndOfFrameWaits() {
    endOfFrameWaits->Resume();
}

}  // namespace qm
