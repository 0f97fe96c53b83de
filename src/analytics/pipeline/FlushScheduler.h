#pragma once

#include <atomic>
#include <memory>

#include "analytics/pipeline/DispatchProcessor.h"
#include "analytics/pipeline/FlushPolicy.h"
#include "core/async/AsyncLock.h"

namespace qm {

/// Decides when the dispatch step runs, and lets one run at a time.
class IFlushScheduler {
public:
    virtual ~IFlushScheduler() = default;

    /// Null stands for the default policy. Call it before other threads make requests.
    virtual void Configure(std::shared_ptr<const IFlushPolicy> policy) = 0;
    virtual void UpdateLifecycle(bool backgrounded, bool quitRequested) = 0;
    /// From any thread; it never blocks, and allocates only to start a run. A forced request skips the policy, and
    /// when it comes during a run it gets another after that one.
    virtual void RequestFlush(bool force) = 0;
    /// Waits its turn, then flushes, also while requests back off from a device found offline.
    virtual Task<> FlushAsync(bool force, CancellationToken cancellation) = 0;
    virtual FlushContext BuildFlushContext(bool force) const = 0;
    /// From now on requests and flushes do nothing.
    virtual void Dispose() = 0;
};

class FlushScheduler final : public IFlushScheduler, public Shared {
public:
    FlushScheduler(std::shared_ptr<IQueueManager> queueManager, std::shared_ptr<DispatchProcessor> dispatchProcessor,
                   std::shared_ptr<const IClock> clock, std::shared_ptr<IMainThreadDispatcher> mainThread,
                   std::shared_ptr<const IFlushPolicy> policy);

    void Configure(std::shared_ptr<const IFlushPolicy> policy) override;
    void UpdateLifecycle(bool backgrounded, bool quitRequested) override;
    void RequestFlush(bool force) override;
    Task<> FlushAsync(bool force, CancellationToken cancellation) override;
    FlushContext BuildFlushContext(bool force) const override;
    void Dispose() override { _disposed = true; }

private:
    bool IsUrgent() const;
    bool HasAnythingToSend() const;
    Task<> RunRequestedFlushAsync();
    bool IsBackingOff() const;
    /// Requests back off, longer each time, while flushes find the device offline; a flush that does not ends it.
    void NoteOffline(bool encounteredOffline);

    std::shared_ptr<IQueueManager> _queueManager;
    std::shared_ptr<DispatchProcessor> _dispatchProcessor;
    std::shared_ptr<const IClock> _clock;
    std::shared_ptr<IMainThreadDispatcher> _mainThread;
    std::shared_ptr<const IFlushPolicy> _flushPolicy;
    AsyncLock _flushGate;
    std::atomic<bool> _appBackgrounded = false;
    std::atomic<bool> _quitRequested = false;
    /// A requested run is on its way or running.
    std::atomic<bool> _flushRequested = false;
    std::atomic<bool> _pendingForce = false;
    std::atomic<bool> _disposed = false;
    /// Monotonic time before which requests start no run.
    std::atomic<std::int64_t> _backOffEndMs = 0;
    /// Flushes in a row that found the device offline; changed only while holding the gate.
    int _offlineFlushes = 0;
};

}  // namespace qm
