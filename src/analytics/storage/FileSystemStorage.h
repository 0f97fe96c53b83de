#pragma once

#include <filesystem>
#include <string_view>

#include "analytics/storage/Storage.h"
#include "core/async/AsyncLock.h"

namespace qm {

/// Keeps the snapshot in a file, with a backup for when that goes missing. Each operation is one job on a worker, so
/// a save that has begun needs nothing more of the main thread to be put in place.
class FileSystemStorage final : public IStorage, public Shared {
public:
    static constexpr std::string_view SnapshotFileName = "queue_snapshot.json";
    static constexpr std::string_view BackupFileName = "queue_snapshot.bak";

    static std::filesystem::path GetDefaultStoragePath();

    /// The folder is made by the first save.
    explicit FileSystemStorage(std::filesystem::path storagePath = GetDefaultStoragePath());

    Task<StorageResult> SaveAsync(QueueSnapshot snapshot, CancellationToken cancellation) override;
    Task<LoadResult> LoadAsync(CancellationToken cancellation) override;

private:
    std::filesystem::path _storagePath;
    AsyncLock _gate;
};

}  // namespace qm
