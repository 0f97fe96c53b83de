/*
 * Builds the analytics pipeline from supplied or default parts, starts it once and reports on its
 * state. The constructor makes the parts that need no configuration; Init stores the configuration
 * and consent, builds the flushing parts and launches the bootstrap without waiting for it. The
 * bootstrap loads the saved queues, starts the providers, delivers consent, drains the early
 * events and then asks for a flush. Its outcome, good or bad, ends up in
 * _initializationCompletion.
 */
#include "analytics/pipeline/AnalyticsCore.h"

#include <utility>

#include "analytics/AnalyticsError.h"
#include "engine/tasks/Waits.h"

namespace qm {

AnalyticsCore::AnalyticsCore(AnalyticsCoreDependencies dependencies) : _dependencies(std::move(dependencies)) {
    auto& set = _dependencies;
    // Must come before the defaults are filled in, which would hide a missing dispatcher or
    // mapping strategy from the checks.
    set.Validate();
    if (!set.MainThreadDispatcher) set.MainThreadDispatcher = std::make_shared<TaskMainThreadDispatcher>();
    if (!set.MappingStrategy) set.MappingStrategy = std::make_shared<DefaultEventMappingStrategy>();

    _queueManager = set.QueueManager ? set.QueueManager : std::make_shared<QueueManager>(set.MappingStrategy);
    _providerHost = set.ProviderHost ? set.ProviderHost : std::make_shared<ProviderHost>(set.Network);
    _queuePersistence =
        set.QueuePersistence ? set.QueuePersistence : std::make_shared<QueuePersistence>(set.Storage, set.Clock);
    // Captures the persistence rather than the core, so the callback does not depend on the core's
    // lifetime.
    _queueManager->QueueMutated = [persistence = _queuePersistence] { persistence->MarkDirty(); };
}

void AnalyticsCore::Init(AnalyticsConfig config) {
    ThrowIfDisposed();
    config.Normalize();
    // The exchange lets one caller through even when two race. Nothing here resets the flag, so a
    // failed bootstrap cannot be repeated by calling Init again.
    if (_hasInitializationStarted.exchange(true)) throw InvalidOperationError("Analytics core already initialized.");
    _config = std::move(config);
    {
        const std::scoped_lock lock(_consentGate);
        _consent = _config.ConsentDefault;
    }
    _providerHost->SetConsent(_config.ConsentDefault);
    BuildPipeline();
    BootstrapAsync().Forget();
}

void AnalyticsCore::BuildPipeline() {
    const auto& clock = _dependencies.Clock;
    _queueManager->Configure(_config.Queue);
    _queuePersistence->Configure(_config.Persistence.SnapshotInterval, _config.Persistence.MaxRetryCount);
    _retryPolicy = std::make_shared<RetryPolicy>(clock, _config.Retry);

    // An empty handle counts as no consent, which makes the dispatch processor hold the envelope
    // instead of sending it.
    const auto maySend = [core = Handle(this)](AnalyticsChannel channel) { return core && core->MaySend(channel); };
    _dispatchProcessor =
        std::make_shared<DispatchProcessor>(_queueManager, _providerHost, _retryPolicy, maySend, clock);
    _dispatchProcessor->Configure(_config.Flush, _config.HoldDurationMs);

    const auto policy =
        _dependencies.FlushPolicy ? _dependencies.FlushPolicy : std::make_shared<DefaultFlushPolicy>(_config.Flush);
    _flushScheduler = std::make_shared<FlushScheduler>(_queueManager, _dispatchProcessor, clock,
                                                       _dependencies.MainThreadDispatcher, policy);
    // The scheduler has only just been made, so it is told the lifecycle state the core already
    // holds.
    _flushScheduler->UpdateLifecycle(_appBackgrounded, _quitRequested);
}

Task<> AnalyticsCore::BootstrapAsync() {
    try {
        // The catalog's first use reads its tokens from the resources, which only the main thread may do.
        if (_dependencies.Catalog) _dependencies.Catalog({});
        co_await LoadSnapshotAsync();
        co_await _providerHost->InitializeAsync(_config.Providers, _retryPolicy, {});
        DeliverConsent();
        // Comes after consent is delivered, because draining can send events at once and a
        // provider that does not know the consent yet would drop them.
        DrainPreInitBuffer();
        _initializationCompletion.SetResult(nullptr);
        RequestFlush(false);
    } catch (...) {
        // If the failure came before the drain had finished, _initialized is still false and Track
        // goes on filling the bounded buffer.
        _initializationCompletion.SetResult(std::current_exception());
        ReportCaughtFailure(AnalyticsErrorType::InitializationFailure, "Analytics bootstrap failed: ");
    }
}

Task<> AnalyticsCore::LoadSnapshotAsync() {
    const SnapshotLoad load = _queuePersistence->LoadAsync({});
    if (co_await EndsWithin(load, AnalyticsConstants::PersistenceLoadTimeout)) {
        Restore(load.Result());
    } else {
        // The same load carries on in the background, so slow storage delays start-up by no more
        // than the time limit. Its events then join queues that may already hold newer ones.
        RestoreLateAsync(load).Forget();
    }
}

Task<> AnalyticsCore::RestoreLateAsync(SnapshotLoad load) {
    try {
        Restore(co_await load);
    } catch (...) {
        ReportCaughtFailure(AnalyticsErrorType::PersistenceFailure, "Deferred snapshot load failed: ");
    }
}

void AnalyticsCore::Restore(const std::optional<QueueSnapshot>& snapshot) {
    if (!snapshot) return;
    _queueManager->RestoreSnapshot(*snapshot, Now(), [this](AnalyticsEvent& event) { EnrichEvent(event); });
    _queuePersistence->UpdatePersistedSnapshot(*snapshot);
    _lastSnapshotUnixMs = snapshot->PersistedAtUnixMs;
    // Consent may have changed since the snapshot was taken. This also leaves the queues marked as changed, as they
    // must be when events were tracked ahead of a late load.
    ApplyConsentToQueues();
}

AnalyticsStatistics AnalyticsCore::GetStatistics() const {
    ThrowIfDisposed();
    // The figures are read one after another without a common lock, so they may differ slightly in
    // age while other threads track events.
    return {.PendingCount = _queueManager->PendingCount(),
            .PendingBytes = _queueManager->PendingBytes(),
            .HoldCount = _queueManager->HoldCount(),
            .HoldBytes = _queueManager->HoldBytes(),
            .CriticalCount = _queueManager->CriticalCount(),
            .LastSnapshotUnixMs = _lastSnapshotUnixMs,
            .IsSnapshotDirty = _queuePersistence->IsDirty(),
            .IsInitialized = _initialized};
}

std::vector<ProviderStatus> AnalyticsCore::GetProviderStatus() const {
    ThrowIfDisposed();
    return _providerHost->GetStatusSnapshot();
}

void AnalyticsCore::Dispose() {
    // A second call does nothing, and a core that was never started has no scheduler to stop.
    if (!_disposed.exchange(true) && _flushScheduler) _flushScheduler->Dispose();
}

void AnalyticsCore::ThrowIfDisposed() const {
    if (_disposed) throw InvalidOperationError("AnalyticsCore has been disposed.");
}

void AnalyticsCore::RunOnMainThread(std::function<void()> action) {
    // Holding a reference to the core keeps the raw this in the posted lambdas valid when they
    // start. Disposal is checked when the action runs, not when it is posted.
    _dependencies.MainThreadDispatcher->Post([self = SharedFrom(this), action = std::move(action)] {
        if (!self->_disposed) action();
    });
}

}  // namespace qm
