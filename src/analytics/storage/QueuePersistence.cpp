#include "analytics/storage/QueuePersistence.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/Waits.h"

namespace qm {

QueuePersistence::QueuePersistence(std::shared_ptr<IStorage> storage, std::shared_ptr<const IClock> clock)
    : _storage(std::move(storage)), _clock(std::move(clock)) {}

void QueuePersistence::Configure(std::chrono::milliseconds minimumSaveInterval, int maxRetryCount) {
    _config = {.SnapshotInterval = minimumSaveInterval, .MaxRetryCount = maxRetryCount};
    _config.Normalize();
}

Task<std::optional<QueueSnapshot>> QueuePersistence::LoadAsync(CancellationToken cancellation) {
    LoadResult result = co_await _storage->LoadAsync(cancellation);
    if (!result.Ok || !result.Snapshot) co_return std::nullopt;
    UpdatePersistedSnapshot(*result.Snapshot);
    co_return std::move(result.Snapshot);
}

Task<> QueuePersistence::PersistAsync(Capture capture, SnapshotSaveReason reason, CancellationToken cancellation) {
    if (!IsDirty()) co_return;
    const auto held = co_await _saveGate.Acquire(cancellation);
    const auto now = _clock->NowUnixMs();
    if (!IsDirty() || (!IsForcedReason(reason) && IsTooSoon(now))) co_return;

    // Read before the capture, so that no change can count as saved without being in it.
    const std::uint64_t revision = _revision;
    QueueSnapshot snapshot = capture();
    if (IsForcedReason(reason) || !IsAlreadyStored(snapshot)) {
        snapshot.PersistedAtUnixMs = now;
        if (!co_await SaveWithRetriesAsync(snapshot, cancellation)) co_return;
        _lastSnapshot = std::move(snapshot);
    }
    _savedRevision = revision;
}

void QueuePersistence::UpdatePersistedSnapshot(QueueSnapshot snapshot) {
    _lastSnapshot = std::move(snapshot);
    _savedRevision = _revision.load();
}

bool QueuePersistence::IsTooSoon(std::int64_t nowUnixMs) const {
    const auto interval = _config.SnapshotInterval.count();
    const auto lastSave = _lastSnapshot ? _lastSnapshot->PersistedAtUnixMs : 0;
    return lastSave > 0 && interval > 0 && nowUnixMs - lastSave < interval;
}

bool QueuePersistence::IsAlreadyStored(const QueueSnapshot& snapshot) const {
    return _lastSnapshot && _lastSnapshot->Pending == snapshot.Pending && _lastSnapshot->Hold == snapshot.Hold;
}

Task<bool> QueuePersistence::SaveWithRetriesAsync(QueueSnapshot snapshot, CancellationToken cancellation) {
    for (std::int64_t attempt = 1;; ++attempt) {
        if ((co_await _storage->SaveAsync(snapshot, cancellation)).Ok) co_return true;
        if (attempt >= _config.MaxRetryCount) co_return false;
        const auto wait = std::min<std::int64_t>(MaxRetryDelayMs, attempt * attempt * RetryDelayBaseMs);
        co_await Delay(std::chrono::milliseconds(wait), cancellation);
    }
}

}  // namespace qm
