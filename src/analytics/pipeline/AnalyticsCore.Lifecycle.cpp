/*
 * Gets queued events sent or saved before the app is suspended, quits or runs short of memory. The
 * notifications record the lifecycle flags, then flush in two stages, scheduler before providers,
 * and store a snapshot of what is left; none of them flushes until initialization has finished.
 * Those that return no task start the flush without waiting and report its failure, while
 * `FlushAsync` and `NotifyQuitRequestedAsync` hand it to the caller.
 */
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/pipeline/AnalyticsCore.h"
#include "core/async/Combinators.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

/// How often the last save is repeated while other threads go on changing the queues.
constexpr int MaxQuitSaves = 3;

// Lets a flush be started and forgotten: its exception ends as an error report, since nobody
// awaits the task to see it.
Task<> ReportingFailure(Task<> flush, const char* context) {
    try {
        co_await flush;
    } catch (...) {
        ReportCaughtFailure(AnalyticsErrorType::FlushFailure, context);
    }
}

void ReportTrimmed(const DispatchEnvelope& envelope) {
    const std::string& eventId = envelope.SourceEvent.NameOrInstanceId();
    Analytics::ReportError({.Type = AnalyticsErrorType::QueueOverflow,
                            .Message = fmt::format("Event '{}' dropped during low-memory mitigation.", eventId),
                            .EventId = eventId,
                            .ProviderName = envelope.Provider.Name});
}

}  // namespace

void AnalyticsCore::RequestFlush(bool force) {
    // Before this the providers have not been told the consent, and would drop what a snapshot brought back.
    if (_initialized) _flushScheduler->RequestFlush(force);
}

Task<> AnalyticsCore::FlushAsync(CancellationToken cancellation) {
    ThrowIfDisposed();
    if (!_hasInitializationStarted) co_return;
    // The startup task yields its failure as a value; rethrowing it tells the caller why nothing
    // was flushed.
    if (const auto failure = co_await _initializationCompletion.GetTask()) std::rethrow_exception(failure);
    co_await FlushAndPersistAsync(SnapshotSaveReason::FlushCompleted, cancellation);
}

void AnalyticsCore::SetAppBackgrounded(bool value, std::string_view source) {
    ThrowIfDisposed();
    // Compared before `SetLifecycle` overwrites the old value. A second background call in a row
    // tracks no event but still asks for a flush.
    const bool hasChanged = value != _appBackgrounded;
    SetLifecycle(value, _quitRequested);
    if (hasChanged) {
        if (source.empty()) source = "manual";
        TrackLifecycleEvent(value ? AnalyticsEvents::AppBackgrounded(source) : AnalyticsEvents::AppForegrounded(source),
                            fmt::format("Application {} (source={})",
                                        value ? "moved to background" : "returned to foreground", source));
    }
    if (!value || !_initialized) return;
    RequestFlush(true);
    ReportingFailure(FlushBeforeSuspendAsync(SnapshotSaveReason::Background), "Background flush failed: ").Forget();
}

void AnalyticsCore::NotifyQuitRequested() {
    ThrowIfDisposed();
    ReportingFailure(NotifyQuitRequestedAsync({}), "Quit-request flush failed: ").Forget();
}

Task<> AnalyticsCore::NotifyQuitRequestedAsync(CancellationToken cancellation) {
    ThrowIfDisposed();
    SetLifecycle(_appBackgrounded, true);
    if (!_initialized) co_return;
    RequestFlush(true);

    // However the flush ends, what it left behind is stored: this is the last chance.
    const Task<> flush = WithCancellation(FlushSchedulerAndProvidersAsync(cancellation), cancellation);
    // Waits for the end without throwing; a failure comes out at `co_await flush` below, after the
    // saves.
    co_await WhenDone(flush);
    for (int save = 0; save < MaxQuitSaves && _queuePersistence->IsDirty(); ++save) {
        // Made without the caller's token, so a cancelled quit still saves. A failed save is
        // reported inside and does not break the loop, which stops early once nothing is dirty.
        co_await PersistSnapshotAsync(SnapshotSaveReason::QuitRequested);
    }
    co_await flush;
    co_await PersistAgainIfDirtyAsync(cancellation);
}

void AnalyticsCore::NotifyLowMemory() {
    ThrowIfDisposed();
    SetLifecycle(true, true);
    TrackLifecycleEvent(AnalyticsEvents::AppLowMemory(), "Low memory warning (source=low_memory)");
    // Done even before startup has finished, when no flush can follow to empty the queue.
    _queueManager->TrimPending(AnalyticsConstants::LowMemoryTrimCount, ReportTrimmed);
    if (!_initialized) return;
    ReportingFailure(FlushBeforeSuspendAsync(SnapshotSaveReason::LowMemory), "Low-memory flush failed: ").Forget();
}

// Keeps the flags even while there is no scheduler to pass them to.
void AnalyticsCore::SetLifecycle(bool backgrounded, bool quitRequested) {
    _appBackgrounded = backgrounded;
    _quitRequested = quitRequested;
    if (_flushScheduler) _flushScheduler->UpdateLifecycle(backgrounded, quitRequested);
}

void AnalyticsCore::TrackLifecycleEvent(AnalyticsEvent event, std::string_view breadcrumb) {
    Guarded([&] { Track(event); });
    // For a background call without a source this gives the event's id followed by `:Application
    // moved to background (source=manual)`.
    Guarded([&] { LogBreadcrumb(fmt::format("{}:{}", event.SpecEventId, breadcrumb)); });
}

// The order matters: the scheduler first hands queued events to the providers, which then push out
// what they hold. The other way round, events just handed over would miss the providers' flush.
Task<> AnalyticsCore::FlushSchedulerAndProvidersAsync(CancellationToken cancellation) {
    co_await _flushScheduler->FlushAsync(true, cancellation);
    co_await _providerHost->FlushProvidersAsync(_providerHost->AnalyticsProviders(), cancellation);
}

Task<> AnalyticsCore::FlushAndPersistAsync(SnapshotSaveReason reason, CancellationToken cancellation) {
    co_await FlushSchedulerAndProvidersAsync(cancellation);
    if (_dispatchProcessor->EncounteredOffline()) {
        co_await PersistSnapshotAsync(SnapshotSaveReason::OfflineFlush, cancellation);
    }
    // Returns at once when the offline save has left nothing dirty.
    co_await PersistSnapshotAsync(reason, cancellation);
}

Task<> AnalyticsCore::FlushBeforeSuspendAsync(SnapshotSaveReason reason) {
    co_await FlushAndPersistAsync(reason, {});
    co_await PersistAgainIfDirtyAsync({});
}

// Adds one delayed save when the queues are still dirty. Changes made during the pause go along,
// as the snapshot is taken after it.
Task<> AnalyticsCore::PersistAgainIfDirtyAsync(CancellationToken cancellation) {
    if (!_queuePersistence->IsDirty()) co_return;
    co_await Delay(AnalyticsConstants::PersistenceRetryDelay, cancellation);
    co_await PersistSnapshotAsync(SnapshotSaveReason::Manual, cancellation);
}

Task<> AnalyticsCore::PersistSnapshotAsync(SnapshotSaveReason reason, CancellationToken cancellation) {
    if (!_queuePersistence->IsDirty()) co_return;
    // Read once, so the snapshot and `_lastSnapshotUnixMs` carry the same time; the latter moves
    // only after a save succeeds.
    const auto now = _dependencies.Clock->NowUnixMs();
    try {
        const auto capture = [queues = _queueManager, now] { return queues->CaptureSnapshot(now); };
        co_await _queuePersistence->PersistAsync(capture, reason, cancellation);
        _lastSnapshotUnixMs = now;
    } catch (...) {
        // Failures, cancellation included, end here as a report, so a flush that worked does not
        // fail over its snapshot.
        const auto failure = std::current_exception();
        Analytics::ReportError(
            {.Type = AnalyticsErrorType::PersistenceFailure,
             .Message = fmt::format("Snapshot persistence failed ({}): {}", reason, MessageOf(failure)),
             .Exception = failure});
    }
}

}  // namespace qm
