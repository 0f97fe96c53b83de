/*
 * Keeps envelopes in two lanes under one mutex: pending ones that may be sent, and held ones that
 * wait for consent. New envelopes join the back of the pending lane within its limits, batches
 * leave from the front and can be put back there, and filters move envelopes between the lanes.
 * Snapshots turn both lanes into records and back. The lane methods do not lock, so the queue's
 * methods hold the mutex around them. Each lane's byte count must stay the sum of its entries'
 * sizes.
 */
#include "analytics/queue/EventQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Log.h"

namespace qm {
namespace {

// The attempt count and the event's own instance id are not recorded.
std::vector<QueueRecord> ToRecords(const std::deque<DispatchEnvelope>& envelopes) {
    std::vector<QueueRecord> records;
    records.reserve(envelopes.size());
    for (const auto& envelope : envelopes) {
        records.push_back({.AnalyticsEventId = envelope.SourceEvent.SpecEventId,
                           .DispatchId = envelope.DispatchId,
                           .ProviderName = envelope.Provider.Name,
                           .Channel = std::string(envelope.Provider.ChannelName()),
                           .Parameters = envelope.SourceEvent.Parameters,
                           .SizeBytes = envelope.SizeBytes,
                           .EnqueuedAtMonotonicMs = envelope.EnqueuedAtMonotonicMs,
                           .HeldAtMonotonicMs = envelope.HeldAtMonotonicMs});
    }
    return records;
}

// A restored event takes the dispatch id as its instance id, and its attempts count from 0 again.
// The hold stamp is left at 0 for AppendSnapshot() to settle.
std::optional<DispatchEnvelope> ToEnvelope(const QueueRecord& record, std::int64_t now, const EventEnricher& enrich) {
    const auto channel = AnalyticsChannelExtensions::TryFromString(record.Channel);
    if (!channel) {
        Log::Warning("[EventQueue] Skipping stored event '{}' of unknown channel '{}'.", record.AnalyticsEventId,
                     record.Channel);
        return std::nullopt;
    }
    DispatchEnvelope envelope{
        .SourceEvent = {.SpecEventId = record.AnalyticsEventId,
                        .InstanceId = record.DispatchId,
                        .Parameters = record.Parameters},
        .Provider = {record.ProviderName, *channel},
        .DispatchId = record.DispatchId,
        // The monotonic clock starts again with the device, and a stamp in the future would never come of age.
        .EnqueuedAtMonotonicMs = std::min(record.EnqueuedAtMonotonicMs, now),
        .SizeBytes = record.SizeBytes > 0
                         ? record.SizeBytes
                         : EventSizeEstimator::Estimate(record.ProviderName, record.DispatchId, record.Parameters)};
    // RestoreSnapshot() passes an empty function, and calling that would throw.
    if (enrich) {
        enrich(envelope.SourceEvent);
    }
    return envelope;
}

}  // namespace

void EventQueue::Lane::PushBack(DispatchEnvelope envelope) {
    Bytes += envelope.SizeBytes;
    Entries.push_back(std::move(envelope));
}

int EventQueue::Lane::TakeFront(int maxCount, Envelopes& buffer) {
    // A negative count takes nothing and one that is too large takes everything; TrimPending()
    // relies on the first.
    const int count = std::clamp(maxCount, 0, Count());
    for (int i = 0; i < count; ++i) {
        Bytes -= Entries.front().SizeBytes;
        buffer.push_back(std::move(Entries.front()));
        Entries.pop_front();
    }
    return count;
}

Envelopes EventQueue::Lane::TakeIf(const EnvelopeFilter& filter) {
    Envelopes taken;
    // The negated filter gathers the entries to keep at the front, and the stable partition keeps
    // the order on both sides. If B and D match in A B C D, the lane keeps A C and B D are
    // returned.
    const auto firstTaken = std::stable_partition(Entries.begin(), Entries.end(), std::not_fn(std::cref(filter)));
    for (auto entry = firstTaken; entry != Entries.end(); ++entry) {
        Bytes -= entry->SizeBytes;
        taken.push_back(std::move(*entry));
    }
    Entries.erase(firstTaken, Entries.end());
    return taken;
}

void EventQueue::Reset(QueueConfig limits) {
    // Works on the local copy, so it needs no lock. The envelopes in both lanes are then discarded
    // without being handed back.
    limits.Normalize();
    const std::scoped_lock lock(_gate);
    _limits = limits;
    _pending = {};
    _hold = {};
}

bool EventQueue::TryEnqueue(DispatchEnvelope envelope) {
    const std::scoped_lock lock(_gate);
    // Subtracting from the limit avoids an overflow that adding the sizes could cause. With 900 of
    // 1000 bytes used, an envelope of 100 still fits and one of 101 is refused.
    if (_pending.Count() >= _limits.MaxItemCount || envelope.SizeBytes > _limits.MaxTotalBytes - _pending.Bytes) {
        return false;
    }
    _pending.PushBack(std::move(envelope));
    return true;
}

int EventQueue::DequeueBatch(int maxCount, Envelopes& buffer) {
    const std::scoped_lock lock(_gate);
    return _pending.TakeFront(maxCount, buffer);
}

void EventQueue::ReturnToFront(Envelopes& envelopes) {
    const std::scoped_lock lock(_gate);
    // Going from back to front keeps the order: A B C is pushed as C, B, A and stands as A B C
    // again. The limits are not applied, so the lane may exceed them, and TryEnqueue() then
    // refuses new envelopes until it has drained.
    for (; !envelopes.empty(); envelopes.pop_back()) {
        _pending.Bytes += envelopes.back().SizeBytes;
        _pending.Entries.push_front(std::move(envelopes.back()));
    }
}

Envelopes EventQueue::TrimPending(int maxCount) {
    const std::scoped_lock lock(_gate);
    Envelopes dropped;
    // Drops the oldest first: with 12 pending and a limit of 10, the first two are returned. Below
    // the limit the difference is negative and nothing is taken.
    _pending.TakeFront(_pending.Count() - maxCount, dropped);
    return dropped;
}

void EventQueue::EnqueueHold(DispatchEnvelope envelope, std::int64_t now) {
    // PruneHold() measures the time in the lane from this stamp. The queue's limits are not
    // applied to held envelopes.
    envelope.HeldAtMonotonicMs = now;
    const std::scoped_lock lock(_gate);
    _hold.PushBack(std::move(envelope));
}

void EventQueue::MovePendingToHold(const EnvelopeFilter& filter, std::int64_t now) {
    const std::scoped_lock lock(_gate);
    // The filter runs with the lock held, so it must not call back into the queue. Both steps
    // share one lock, so no other thread sees an envelope missing from both lanes.
    for (auto& envelope : _pending.TakeIf(filter)) {
        envelope.HeldAtMonotonicMs = now;
        _hold.PushBack(std::move(envelope));
    }
}

void EventQueue::RestoreHold(const EnvelopeFilter& filter) {
    const std::scoped_lock lock(_gate);
    for (auto& envelope : _hold.TakeIf(filter)) {
        // Cleared because 0 marks an envelope that is not held. It joins behind those already
        // pending, and the limits do not turn it away.
        envelope.HeldAtMonotonicMs = 0;
        _pending.PushBack(std::move(envelope));
    }
}

Envelopes EventQueue::PruneHold(std::int64_t now, std::int64_t holdDurationMs) {
    const std::scoped_lock lock(_gate);
    return _hold.TakeIf([=](const DispatchEnvelope& envelope) {
        // With a duration of 500, an envelope held at 1000 is removed from 1500 on. One without a
        // stamp is left in the lane.
        return envelope.HeldAtMonotonicMs > 0 && now - envelope.HeldAtMonotonicMs >= holdDurationMs;
    });
}

int EventQueue::DrainHold(Envelopes& buffer) {
    const std::scoped_lock lock(_gate);
    return _hold.TakeFront(_hold.Count(), buffer);
}

QueueSnapshot EventQueue::CaptureSnapshot(std::int64_t persistedAtUnixMs) const {
    // One lock covers both lanes, so an envelope that is being moved appears in exactly one of
    // them.
    const std::scoped_lock lock(_gate);
    return {.Pending = ToRecords(_pending.Entries),
            .Hold = ToRecords(_hold.Entries),
            .PersistedAtUnixMs = persistedAtUnixMs};
}

void EventQueue::AppendSnapshot(const QueueSnapshot& snapshot, std::int64_t now, const EventEnricher& enrich) {
    for (const auto& record : snapshot.Pending) {
        if (auto envelope = ToEnvelope(record, now, enrich)) {
            // Stored envelopes go behind those already pending, and any that exceed the limits are
            // dropped. The lock is taken anew for each one, so other threads may enqueue in
            // between.
            TryEnqueue(std::move(*envelope));
        }
    }
    for (const auto& record : snapshot.Hold) {
        if (auto envelope = ToEnvelope(record, now, enrich)) {
            // A missing stamp becomes the present, since PruneHold() would never remove an
            // envelope with 0. A stamp of 9000 read back when the clock shows 200 becomes 200, so
            // its age counts from now.
            const auto heldAt = record.HeldAtMonotonicMs > 0 ? std::min(record.HeldAtMonotonicMs, now) : now;
            EnqueueHold(std::move(*envelope), heldAt);
        }
    }
}

void EventQueue::RestoreSnapshot(const QueueSnapshot& snapshot, std::int64_t now) {
    {
        // Released at the end of this block, because AppendSnapshot() takes the lock itself.
        const std::scoped_lock lock(_gate);
        _pending = {};
        _hold = {};
    }
    AppendSnapshot(snapshot, now, {});
}

int EventQueue::PendingCount() const {
    const std::scoped_lock lock(_gate);
    return _pending.Count();
}

int EventQueue::PendingBytes() const {
    const std::scoped_lock lock(_gate);
    return _pending.Bytes;
}

int EventQueue::HoldCount() const {
    const std::scoped_lock lock(_gate);
    return _hold.Count();
}

int EventQueue::HoldBytes() const {
    const std::scoped_lock lock(_gate);
    return _hold.Bytes;
}

std::int64_t EventQueue::OldestAgeMs(std::int64_t now) const {
    const std::scoped_lock lock(_gate);
    if (_pending.Entries.empty()) {
        return 0;
    }
    // Measures the envelope at the front, the next to be sent. A stamp later than the given time
    // counts as age 0.
    return std::max<std::int64_t>(0, now - _pending.Entries.front().EnqueuedAtMonotonicMs);
}

}  // namespace qm
