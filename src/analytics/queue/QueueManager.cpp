#include "analytics/queue/QueueManager.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace qm {

QueueManager::QueueManager(std::shared_ptr<const IEventMappingStrategy> mappingStrategy)
    : _mappingStrategy(std::move(mappingStrategy)) {}

void QueueManager::Configure(QueueConfig config) {
    _queue.Reset(config);
    const std::scoped_lock lock(_criticalGate);
    _critical.clear();
}

QueueWriteResult QueueManager::EnqueueEvent(const AnalyticsEvent& event, const ProviderMeta& provider, bool isCritical,
                                            bool consentGranted, std::int64_t now) {
    auto envelope = DispatchEnvelope::Create(event, provider, *_mappingStrategy, now);
    if (!consentGranted) {
        EnqueueHold(std::move(envelope), now);
        return QueueWriteResult::Held;
    }
    if (isCritical) {
        const std::scoped_lock lock(_criticalGate);
        _critical.push_back(std::move(envelope));
    } else if (!_queue.TryEnqueue(std::move(envelope))) {
        return QueueWriteResult::Dropped;
    }
    NotifyMutated();
    return isCritical ? QueueWriteResult::Critical : QueueWriteResult::Enqueued;
}

void QueueManager::EnqueueHold(DispatchEnvelope envelope, std::int64_t now) {
    _queue.EnqueueHold(std::move(envelope), now);
    NotifyMutated();
}

void QueueManager::MovePendingToHold(const EnvelopeFilter& filter, std::int64_t now) {
    _queue.MovePendingToHold(filter, now);
    NotifyMutated();
}

void QueueManager::RestoreHold(const EnvelopeFilter& filter) {
    _queue.RestoreHold(filter);
    NotifyMutated();
}

void QueueManager::DrainCritical(int maxCount, Envelopes& buffer) {
    const std::scoped_lock lock(_criticalGate);
    for (; !_critical.empty() && std::ssize(buffer) < maxCount; _critical.pop_front()) {
        buffer.push_back(std::move(_critical.front()));
    }
}

void QueueManager::RequeueCritical(Envelopes& envelopes) {
    if (envelopes.empty()) {
        return;
    }
    {
        const std::scoped_lock lock(_criticalGate);
        std::ranges::move(envelopes, std::back_inserter(_critical));
    }
    envelopes.clear();
    NotifyMutated();
}

int QueueManager::DequeueBatch(int maxCount, Envelopes& buffer) {
    const int taken = _queue.DequeueBatch(maxCount, buffer);
    if (taken > 0) {
        NotifyMutated();
    }
    return taken;
}

void QueueManager::ReturnToFront(Envelopes& envelopes) {
    if (!envelopes.empty()) {
        _queue.ReturnToFront(envelopes);
        NotifyMutated();
    }
}

void QueueManager::PruneHold(std::int64_t now, std::int64_t holdDurationMs, const EnvelopeDropped& onDropped) {
    NotifyDropped(_queue.PruneHold(now, holdDurationMs), onDropped);
}

void QueueManager::TrimPending(int maxCount, const EnvelopeDropped& onDropped) {
    NotifyDropped(_queue.TrimPending(maxCount), onDropped);
}

QueueSnapshot QueueManager::CaptureSnapshot(std::int64_t persistedAtUnixMs) const {
    return _queue.CaptureSnapshot(persistedAtUnixMs);
}

void QueueManager::RestoreSnapshot(const QueueSnapshot& snapshot, std::int64_t now, const EventEnricher& enrich) {
    _queue.AppendSnapshot(snapshot, now, enrich);
}

int QueueManager::CriticalCount() const {
    const std::scoped_lock lock(_criticalGate);
    return static_cast<int>(_critical.size());
}

void QueueManager::NotifyMutated() const {
    if (QueueMutated) {
        QueueMutated();
    }
}

void QueueManager::NotifyDropped(const Envelopes& dropped, const EnvelopeDropped& onDropped) const {
    if (dropped.empty()) {
        return;
    }
    NotifyMutated();
    if (onDropped) {
        std::ranges::for_each(dropped, onDropped);
    }
}

}  // namespace qm
