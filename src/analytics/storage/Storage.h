/*
 * Lets a queue snapshot be saved and loaded asynchronously, with the outcome handed back as a
 * value. The in-memory implementation holds one snapshot, which each save replaces and a later
 * load copies out.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "analytics/storage/QueueSnapshot.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

struct StorageResult {
    static StorageResult Success() { return {.Ok = true}; }

    bool Ok = false;
    std::string Error;
};

struct LoadResult {
    bool Ok = false;
    // Can be empty although Ok is true, so callers have to test both.
    std::optional<QueueSnapshot> Snapshot;
    std::string Error;
};

/// Where the queue snapshot is kept. A failure is a result; only a cancellation throws.
class IStorage {
public:
    virtual ~IStorage() = default;

    virtual Task<StorageResult> SaveAsync(QueueSnapshot snapshot, CancellationToken cancellation) = 0;
    virtual Task<LoadResult> LoadAsync(CancellationToken cancellation) = 0;
};

class InMemoryStorage final : public IStorage {
public:
    Task<StorageResult> SaveAsync(QueueSnapshot snapshot, CancellationToken) override {
        _snapshot = std::move(snapshot);
        return TaskFromResult(StorageResult::Success());
    }
    // Before the first save this answers Ok with an empty Snapshot.
    Task<LoadResult> LoadAsync(CancellationToken) override { return TaskFromResult(LoadResult{true, _snapshot}); }

private:
    std::optional<QueueSnapshot> _snapshot;
};

}  // namespace qm
