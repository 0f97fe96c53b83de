/*
 * Turns flush requests from any thread into at most one requested run at a time, and passes every
 * flush through one gate. RequestFlush filters a request and posts RunRequestedFlushAsync, which
 * calls FlushAsync, which dispatches the queue and notes whether the device was offline. Atomic
 * flags carry force, lifecycle and back-off between threads, while the gate guards the count of
 * offline flushes.
 */
#include "analytics/pipeline/FlushScheduler.h"

#include <algorithm>
#include <utility>

#include "analytics/AnalyticsError.h"

namespace qm {

FlushScheduler::FlushScheduler(std::shared_ptr<IQueueManager> queueManager,
                               std::shared_ptr<DispatchProcessor> dispatchProcessor,
                               std::shared_ptr<const IClock> clock, std::shared_ptr<IMainThreadDispatcher> mainThread,
                               std::shared_ptr<const IFlushPolicy> policy)
    : _queueManager(std::move(queueManager)),
      _dispatchProcessor(std::move(dispatchProcessor)),
      _clock(std::move(clock)),
      _mainThread(std::move(mainThread)) {
    Configure(std::move(policy));
}

void FlushScheduler::Configure(std::shared_ptr<const IFlushPolicy> policy) {
    _flushPolicy = policy ? std::move(policy) : std::make_shared<DefaultFlushPolicy>();
}

void FlushScheduler::UpdateLifecycle(bool backgrounded, bool quitRequested) {
    _appBackgrounded = backgrounded;
    _quitRequested = quitRequested;
}

void FlushScheduler::RequestFlush(bool force) {
    if (_disposed || !HasAnythingToSend() || IsBackingOff()) return;
    if (force || IsUrgent()) {
        // Set before the exchange below, so that a run already on its way still picks it up.
        _pendingForce = true;
    } else if (!_flushPolicy->ShouldFlush(BuildFlushContext(false))) {
        return;
    }
    if (_flushRequested.exchange(true)) return;
    _mainThread->Post([self = SharedFrom(this)] { self->RunRequestedFlushAsync().Forget(); });
}

Task<> FlushScheduler::RunRequestedFlushAsync() {
    try {
        co_await FlushAsync(_pendingForce.exchange(false) || IsUrgent(), {});
    } catch (...) {
        ReportCaughtFailure(AnalyticsErrorType::FlushFailure, "Scheduled flush failed: ");
    }
    // Cleared before the last look at _pendingForce: a forced request that still saw the flag set
    // is picked up here, and a later one starts its own run. In the other order, one that came
    // between the two steps would be left waiting.
    _flushRequested = false;
    if (_pendingForce.exchange(false)) RequestFlush(true);
}

Task<> FlushScheduler::FlushAsync(bool force, CancellationToken cancellation) {
    if (_disposed) co_return;
    const auto held = co_await _flushGate.Acquire(cancellation);
    // Asked again after the wait, since the flush that held the gate may have emptied the queue.
    if (force || _flushPolicy->ShouldFlush(BuildFlushContext(false))) {
        co_await _dispatchProcessor->FlushAsync(cancellation);
        NoteOffline(_dispatchProcessor->EncounteredOffline());
    }
}

bool FlushScheduler::IsBackingOff() const {
    return _clock->NowMonotonicMs() < _backOffEndMs;
}

void FlushScheduler::NoteOffline(bool encounteredOffline) {
    if (!encounteredOffline) {
        _offlineFlushes = 0;
        _backOffEndMs = 0;
        return;
    }
    // Doubles the first wait for each offline flush in a row, up to the last: the third (count 2)
    // waits four times the first unless capped. The shift itself stops at 16, however long the
    // device stays offline.
    const std::int64_t wait = std::min(AnalyticsConstants::FirstOfflineBackOffMs << std::min(_offlineFlushes, 16),
                                       AnalyticsConstants::LastOfflineBackOffMs);
    ++_offlineFlushes;
    _backOffEndMs = _clock->NowMonotonicMs() + wait;
}

FlushContext FlushScheduler::BuildFlushContext(bool force) const {
    // One reading serves both the age and the time, so the two agree.
    const auto now = _clock->NowMonotonicMs();
    return {.PendingCount = _queueManager->PendingCount(),
            .PendingBytes = _queueManager->PendingBytes(),
            .Force = force,
            .AppBackgrounded = _appBackgrounded,
            .QuitRequested = _quitRequested,
            .OldestQueuedAgeMs = _queueManager->OldestAgeMs(now),
            .NowMonotonicMs = now};
}

bool FlushScheduler::IsUrgent() const {
    return _queueManager->HasCriticalEvents() || _quitRequested || _appBackgrounded;
}

bool FlushScheduler::HasAnythingToSend() const {
    return _queueManager->PendingCount() > 0 || _queueManager->HasCriticalEvents();
}

}  // namespace qm
