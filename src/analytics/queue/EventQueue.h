#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/queue/DispatchEnvelope.h"
#include "analytics/storage/QueueSnapshot.h"

namespace qm {

using EnvelopeFilter = std::function<bool(const DispatchEnvelope&)>;
/// Gives a restored event back what a snapshot does not store. May be empty.
using EventEnricher = std::function<void(AnalyticsEvent&)>;
/// Told of each envelope that is thrown away. May be empty.
using EnvelopeDropped = std::function<void(const DispatchEnvelope&)>;

/// The envelopes that wait to be sent (pending, bounded) and those that wait for consent (held, bounded only by age).
/// Each operation is atomic, and any thread may call it.
class EventQueue {
public:
    explicit EventQueue(QueueConfig limits = {}) { Reset(limits); }

    /// Empties both sequences and sets new limits.
    void Reset(QueueConfig limits);

    /// False when the pending queue is full, by count or by bytes. Nothing already queued is ever displaced.
    bool TryEnqueue(DispatchEnvelope envelope);
    int DequeueBatch(int maxCount, Envelopes& buffer);
    /// Puts envelopes back ahead of the others, even beyond the limits.
    void ReturnToFront(Envelopes& envelopes);
    /// Removes and returns the oldest pending envelopes beyond `maxCount`.
    Envelopes TrimPending(int maxCount);

    void EnqueueHold(DispatchEnvelope envelope, std::int64_t now);
    void MovePendingToHold(const EnvelopeFilter& filter, std::int64_t now);
    /// Makes held envelopes pending again, even beyond the limits.
    void RestoreHold(const EnvelopeFilter& filter);
    /// Removes and returns what has been held for `holdDurationMs` or longer.
    Envelopes PruneHold(std::int64_t now, std::int64_t holdDurationMs);
    int DrainHold(Envelopes& buffer);

    QueueSnapshot CaptureSnapshot(std::int64_t persistedAtUnixMs) const;
    /// Adds the stored envelopes, one by one, behind what is queued. A record of an unknown channel is skipped.
    void AppendSnapshot(const QueueSnapshot& snapshot, std::int64_t now, const EventEnricher& enrich);
    /// The same, in place of what is queued.
    void RestoreSnapshot(const QueueSnapshot& snapshot, std::int64_t now);

    int PendingCount() const;
    int PendingBytes() const;
    int HoldCount() const;
    int HoldBytes() const;
    std::int64_t OldestAgeMs(std::int64_t now) const;

private:
    /// A first-in-first-out sequence that keeps the sum of its sizes.
    struct Lane {
        std::deque<DispatchEnvelope> Entries;
        int Bytes = 0;

        int Count() const { return static_cast<int>(Entries.size()); }
        void PushBack(DispatchEnvelope envelope);
        int TakeFront(int maxCount, Envelopes& buffer);
        Envelopes TakeIf(const EnvelopeFilter& filter);
    };

    mutable std::mutex _gate;
    QueueConfig _limits;
    Lane _pending;
    Lane _hold;
};

}  // namespace qm
