#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/pipeline/PipelineServices.h"
#include "analytics/storage/Storage.h"
#include "core/Enum.h"
#include "core/async/AsyncLock.h"

namespace qm {

QM_ENUM(SnapshotSaveReason, None, FlushCompleted, Background, QuitRequested, LowMemory, OfflineFlush, Manual);

/// A forced save is written however recent the last one is, and even when nothing in it differs.
constexpr bool IsForcedReason(SnapshotSaveReason reason) {
    return reason != SnapshotSaveReason::None && reason != SnapshotSaveReason::FlushCompleted;
}

/// Decides whether the queues are worth writing, and tries a failed write again.
/// Any thread may call `MarkDirty` and `IsDirty`.
class IQueuePersistence {
public:
    using Capture = std::function<QueueSnapshot()>;

    virtual ~IQueuePersistence() = default;

    virtual void Configure(std::chrono::milliseconds minimumSaveInterval, int maxRetryCount) = 0;
    /// Nothing when there is no snapshot or it cannot be read.
    virtual Task<std::optional<QueueSnapshot>> LoadAsync(CancellationToken cancellation) = 0;
    /// Saves run one at a time, and each calls `capture` only when its turn has come. It stays dirty when the save
    /// is put off or fails, or when the queues change during the write.
    virtual Task<> PersistAsync(Capture capture, SnapshotSaveReason reason, CancellationToken cancellation) = 0;
    virtual void MarkDirty() = 0;
    virtual bool IsDirty() const = 0;
    /// Takes `snapshot` as what is stored, and the queues as equal to it.
    virtual void UpdatePersistedSnapshot(QueueSnapshot snapshot) = 0;
};

class QueuePersistence final : public IQueuePersistence, public Shared {
public:
    static constexpr int RetryDelayBaseMs = 250;
    static constexpr int MaxRetryDelayMs = 5000;

    QueuePersistence(std::shared_ptr<IStorage> storage, std::shared_ptr<const IClock> clock);

    void Configure(std::chrono::milliseconds minimumSaveInterval, int maxRetryCount) override;
    Task<std::optional<QueueSnapshot>> LoadAsync(CancellationToken cancellation) override;
    Task<> PersistAsync(Capture capture, SnapshotSaveReason reason, CancellationToken cancellation) override;
    void MarkDirty() override { ++_revision; }
    bool IsDirty() const override { return _revision != _savedRevision; }
    void UpdatePersistedSnapshot(QueueSnapshot snapshot) override;

private:
    bool IsTooSoon(std::int64_t nowUnixMs) const;
    bool IsAlreadyStored(const QueueSnapshot& snapshot) const;
    Task<bool> SaveWithRetriesAsync(QueueSnapshot snapshot, CancellationToken cancellation);

    std::shared_ptr<IStorage> _storage;
    std::shared_ptr<const IClock> _clock;
    PersistenceConfig _config;
    AsyncLock _saveGate;
    /// Counts the queues' changes.
    std::atomic<std::uint64_t> _revision = 0;
    std::atomic<std::uint64_t> _savedRevision = 0;
    std::optional<QueueSnapshot> _lastSnapshot;
};

}  // namespace qm
