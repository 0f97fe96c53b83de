#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "analytics/queue/EventQueue.h"

namespace qm {

enum class QueueWriteResult { None, Enqueued, Held, Critical, Dropped };

/// Where events wait between being tracked and being sent. Times are monotonic milliseconds. Any thread may call it.
class IQueueManager {
public:
    virtual ~IQueueManager() = default;

    /// Called after every change but a restore, on the thread that made it. Set it before other use.
    std::function<void()> QueueMutated;

    /// Empties the queues and sets the pending queue's limits.
    virtual void Configure(QueueConfig config) = 0;
    /// Without consent the event is held, even when it is critical.
    virtual QueueWriteResult EnqueueEvent(const AnalyticsEvent& event, const ProviderMeta& provider, bool isCritical,
                                          bool consentGranted, std::int64_t now) = 0;
    virtual void EnqueueHold(DispatchEnvelope envelope, std::int64_t now) = 0;
    virtual void MovePendingToHold(const EnvelopeFilter& filter, std::int64_t now) = 0;
    virtual void RestoreHold(const EnvelopeFilter& filter) = 0;

    /// Fills `buffer` with critical envelopes until it holds `maxCount` in all.
    virtual void DrainCritical(int maxCount, Envelopes& buffer) = 0;
    /// Moves `envelopes` behind the other critical ones.
    virtual void RequeueCritical(Envelopes& envelopes) = 0;
    virtual int DequeueBatch(int maxCount, Envelopes& buffer) = 0;
    /// Moves `envelopes` ahead of the other pending ones.
    virtual void ReturnToFront(Envelopes& envelopes) = 0;

    virtual void PruneHold(std::int64_t now, std::int64_t holdDurationMs, const EnvelopeDropped& onDropped) = 0;
    virtual void TrimPending(int maxCount, const EnvelopeDropped& onDropped) = 0;

    /// The pending and the held envelopes; critical ones are not stored.
    virtual QueueSnapshot CaptureSnapshot(std::int64_t persistedAtUnixMs) const = 0;
    /// Adds the stored envelopes behind what is queued.
    virtual void RestoreSnapshot(const QueueSnapshot& snapshot, std::int64_t now, const EventEnricher& enrich) = 0;

    virtual int PendingCount() const = 0;
    virtual int PendingBytes() const = 0;
    virtual int HoldCount() const = 0;
    virtual int HoldBytes() const = 0;
    virtual int CriticalCount() const = 0;
    /// How long the first pending envelope has waited; 0 when there is none.
    virtual std::int64_t OldestAgeMs(std::int64_t now) const = 0;

    bool HasCriticalEvents() const { return CriticalCount() > 0; }
};

class QueueManager final : public IQueueManager {
public:
    explicit QueueManager(std::shared_ptr<const IEventMappingStrategy> mappingStrategy);

    void Configure(QueueConfig config) override;
    QueueWriteResult EnqueueEvent(const AnalyticsEvent& event, const ProviderMeta& provider, bool isCritical,
                                  bool consentGranted, std::int64_t now) override;
    void EnqueueHold(DispatchEnvelope envelope, std::int64_t now) override;
    void MovePendingToHold(const EnvelopeFilter& filter, std::int64_t now) override;
    void RestoreHold(const EnvelopeFilter& filter) override;
    void DrainCritical(int maxCount, Envelopes& buffer) override;
    void RequeueCritical(Envelopes& envelopes) override;
    int DequeueBatch(int maxCount, Envelopes& buffer) override;
    void ReturnToFront(Envelopes& envelopes) override;
    void PruneHold(std::int64_t now, std::int64_t holdDurationMs, const EnvelopeDropped& onDropped) override;
    void TrimPending(int maxCount, const EnvelopeDropped& onDropped) override;
    QueueSnapshot CaptureSnapshot(std::int64_t persistedAtUnixMs) const override;
    void RestoreSnapshot(const QueueSnapshot& snapshot, std::int64_t now, const EventEnricher& enrich) override;

    int PendingCount() const override { return _queue.PendingCount(); }
    int PendingBytes() const override { return _queue.PendingBytes(); }
    int HoldCount() const override { return _queue.HoldCount(); }
    int HoldBytes() const override { return _queue.HoldBytes(); }
    int CriticalCount() const override;
    std::int64_t OldestAgeMs(std::int64_t now) const override { return _queue.OldestAgeMs(now); }

private:
    void NotifyMutated() const;
    void NotifyDropped(const Envelopes& dropped, const EnvelopeDropped& onDropped) const;

    std::shared_ptr<const IEventMappingStrategy> _mappingStrategy;
    EventQueue _queue;
    mutable std::mutex _criticalGate;
    std::deque<DispatchEnvelope> _critical;
};

}  // namespace qm
