#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "analytics/pipeline/AnalyticsCoreDependencies.h"
#include "analytics/pipeline/FlushScheduler.h"
#include "analytics/pipeline/IAnalyticsCore.h"
#include "analytics/storage/QueuePersistence.h"

namespace qm {

/// Ties the pipeline together: queues, providers, flushing and the snapshot. Other threads only ever write to the
/// queues and to the guarded fields below; everything that waits or calls a provider runs on the main thread.
class AnalyticsCore final : public IAnalyticsCore, public Shared {
public:
    /// A core that is never started keeps this many events, the earliest, and drops the rest.
    static constexpr std::size_t MaxPreInitEvents = 4096;

    explicit AnalyticsCore(AnalyticsCoreDependencies dependencies);

    // AnalyticsCore.cpp: start-up and shutdown.
    void Init(AnalyticsConfig config) override;
    bool HasInitializationStarted() const { return _hasInitializationStarted; }
    AnalyticsStatistics GetStatistics() const override;
    std::vector<ProviderStatus> GetProviderStatus() const override;
    /// Neither flushes nor saves. Afterwards every operation but `RequestFlush` throws.
    void Dispose();

    // AnalyticsCore.Tracking.cpp
    void Track(AnalyticsEvent event) override;
    std::vector<AnalyticsEvent> SnapshotPreInitBuffer() const;

    // AnalyticsCore.Lifecycle.cpp
    void RequestFlush(bool force) override;
    Task<> FlushAsync(CancellationToken cancellation) override;
    void SetAppBackgrounded(bool value, std::string_view source) override;
    void NotifyQuitRequested() override;
    Task<> NotifyQuitRequestedAsync(CancellationToken cancellation) override;
    void NotifyLowMemory() override;

    // AnalyticsCore.Identity.cpp: consent, identity and the crash reporters.
    void SetConsent(ConsentState consent) override;
    void SetUserId(std::string userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    TextMap GetUserProperties() const override;
    /// With the cleared ones, whose values are empty.
    TextMap SnapshotUserProperties() const;
    void RestoreUserProperties(const TextMap& properties);
    void LogBreadcrumb(std::string_view message) override;
    void SetCrashCustomKey(std::string_view key, std::string_view value) override;
    void SetCrashUserId(std::string_view identifier) override;
    Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) override;

private:
    using SnapshotLoad = Task<std::optional<QueueSnapshot>>;

    void BuildPipeline();
    Task<> BootstrapAsync();
    Task<> LoadSnapshotAsync();
    Task<> RestoreLateAsync(SnapshotLoad load);
    void Restore(const std::optional<QueueSnapshot>& snapshot);
    void ThrowIfDisposed() const;
    std::int64_t Now() const { return _dependencies.Clock->NowMonotonicMs(); }
    /// Skipped when the core has been disposed of by then.
    void RunOnMainThread(std::function<void()> action);

    void DrainPreInitBuffer();
    void TrackInternal(AnalyticsEvent event);
    void EnrichEvent(AnalyticsEvent& event) const;
    bool ShouldSendToProvider(std::string_view eventId, std::string_view providerName) const;
    QueueWriteResult Enqueue(const AnalyticsEvent& event, const ProviderMeta& provider, std::int64_t now);
    void EnqueueToQueue(const AnalyticsEvent& event);
    Task<> FlushCriticalAsync(std::string eventId);
    bool ShouldSendImmediately() const;
    Task<> SendImmediateAsync(AnalyticsEvent event);

    void SetLifecycle(bool backgrounded, bool quitRequested);
    void TrackLifecycleEvent(AnalyticsEvent event, std::string_view breadcrumb);
    Task<> FlushSchedulerAndProvidersAsync(CancellationToken cancellation);
    Task<> FlushAndPersistAsync(SnapshotSaveReason reason, CancellationToken cancellation);
    Task<> FlushBeforeSuspendAsync(SnapshotSaveReason reason);
    Task<> PersistAgainIfDirtyAsync(CancellationToken cancellation);
    Task<> PersistSnapshotAsync(SnapshotSaveReason reason, CancellationToken cancellation = {});

    /// Whether the player agrees and the providers know it. One that does not know yet would drop the event.
    bool MaySend(AnalyticsChannel channel) const;
    void ApplyConsentToQueues();
    void DeliverConsent();
    void ReapplyUserProperties();

    AnalyticsCoreDependencies _dependencies;
    AnalyticsConfig _config;
    std::shared_ptr<IQueueManager> _queueManager;
    std::shared_ptr<IProviderHost> _providerHost;
    std::shared_ptr<IQueuePersistence> _queuePersistence;
    std::shared_ptr<RetryPolicy> _retryPolicy;
    std::shared_ptr<DispatchProcessor> _dispatchProcessor;
    std::shared_ptr<IFlushScheduler> _flushScheduler;

    std::atomic<bool> _hasInitializationStarted = false;
    /// Set under `_preInitGate`. It also publishes to other threads everything that start-up built.
    std::atomic<bool> _initialized = false;
    std::atomic<bool> _disposed = false;
    /// Ends with start-up, holding its failure if it had one.
    TaskSource<std::exception_ptr> _initializationCompletion;
    std::atomic<std::int64_t> _lastSnapshotUnixMs = 0;
    bool _appBackgrounded = false;
    bool _quitRequested = false;

    mutable std::mutex _preInitGate;
    std::vector<AnalyticsEvent> _preInitBuffer;

    /// Also held while an event is queued, so that none lands in the hold queue just after consent emptied it.
    mutable std::mutex _consentGate;
    ConsentState _consent;
    ConsentState _deliveredConsent;

    mutable std::mutex _identityGate;
    std::string _userId;
    TextMap _userProperties;
};

}  // namespace qm
