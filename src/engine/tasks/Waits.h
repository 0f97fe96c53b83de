#pragma once

#include <functional>

#include "core/Math.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

// Waits for the frame loop. They end on a later frame, after its updates. Cancelling the token throws
// `CancelledError` into the waiter at once, inside the call that cancels.
namespace qm {

Task<> NextFrame(CancellationToken token = {});
Task<> DelayFrames(int frames, CancellationToken token = {});
/// Ends after this frame's late updates and layout.
Task<> EndOfFrame(CancellationToken token = {});
/// In scaled time.
Task<> Delay(Seconds duration, CancellationToken token = {});
Task<> DelayUnscaled(Seconds duration, CancellationToken token = {});
/// Asks now and then once a frame, for as long as somebody waits. An error from the condition ends the wait.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});

/// Cancels `source` after a stretch of unscaled time.
void CancelAfter(CancellationSource source, Seconds duration);

/// Whether `task` ends, in any way, within a stretch of unscaled time. It runs on either way.
template <class T>
Task<bool> EndsWithin(Task<T> task, Seconds limit, CancellationToken token = {}) {
    const CancellationSource timer = CancellationSource::Linked({token});
    const ScopeGuard watch = task.Watch([timer] { timer.Cancel(); });
    try {
        co_await DelayUnscaled(limit, timer.Token());
    } catch (const CancelledError&) {
        token.ThrowIfCancelled();
    }
    co_return task.IsDone();
}

namespace detail {
void ResumeFrameWaits();
void ResumeEndOfFrameWaits();
}  // namespace detail

}  // namespace qm
