#include "analytics/storage/FileSystemStorage.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "core/Files.h"
#include "core/Log.h"
#include "core/async/Workers.h"
#include "platform/Environment.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw std::system_error(errno, std::generic_category(), path.string());
}

void Save(const fs::path& folder, const QueueSnapshot& snapshot, const CancellationToken& cancellation) {
    const fs::path document = folder / FileSystemStorage::SnapshotFileName;
    const fs::path backup = folder / FileSystemStorage::BackupFileName;
    const fs::path temporary = fs::path(document) += ".tmp";

    fs::create_directories(folder);
    if (fs::exists(document)) fs::copy_file(document, backup, fs::copy_options::overwrite_existing);
    cancellation.ThrowIfCancelled();
    WriteText(temporary, SerializeSnapshot(snapshot));
    fs::rename(temporary, document);
    cancellation.ThrowIfCancelled();
    fs::copy_file(document, backup, fs::copy_options::overwrite_existing);
}

std::optional<QueueSnapshot> Load(const fs::path& folder) {
    fs::path path = folder / FileSystemStorage::SnapshotFileName;
    if (!fs::exists(path)) {
        path = folder / FileSystemStorage::BackupFileName;
        if (!fs::exists(path)) return std::nullopt;
        Log::Warning("[FileSystemStorage] Primary snapshot missing, loading from backup.");
    }
    return DeserializeSnapshot(ReadFile(path));
}

StorageResult ReportFileError(const std::system_error& error) {
    if (error.code() == std::errc::permission_denied || error.code() == std::errc::operation_not_permitted) {
        Log::Error("[FileSystemStorage] Access denied: {}", error.what());
        return {.Error = "access_denied"};
    }
    Log::Error("[FileSystemStorage] I/O error during save: {}", error.what());
    return {.Error = std::string("io_error: ") + error.what()};
}

}  // namespace

fs::path FileSystemStorage::GetDefaultStoragePath() {
    return Environment::Current().DataDir / "Analytics";
}

FileSystemStorage::FileSystemStorage(fs::path storagePath) : _storagePath(std::move(storagePath)) {
    if (_storagePath.empty()) throw ArgumentError("Storage path cannot be null or empty.");
}

Task<StorageResult> FileSystemStorage::SaveAsync(QueueSnapshot snapshot, CancellationToken cancellation) {
    const auto held = co_await _gate.Acquire(cancellation);
    try {
        co_await RunOnWorker([folder = _storagePath, snapshot = std::move(snapshot), cancellation] {
            Save(folder, snapshot, cancellation);
        });
        co_return StorageResult::Success();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::system_error& error) {
        co_return ReportFileError(error);
    } catch (const std::exception& error) {
        Log::Exception(error);
        co_return StorageResult{.Error = std::string("unexpected_error: ") + error.what()};
    }
}

Task<LoadResult> FileSystemStorage::LoadAsync(CancellationToken cancellation) {
    const auto held = co_await _gate.Acquire(cancellation);
    LoadResult result;
    try {
        result.Snapshot = co_await RunOnWorker([folder = _storagePath] { return Load(folder); });
        result.Ok = true;
    } catch (const std::exception& error) {
        Log::Error("[FileSystemStorage] Failed to load snapshot: {}", error.what());
        result.Error = std::string("load_error: ") + error.what();
    }
    cancellation.ThrowIfCancelled();
    co_return result;
}

}  // namespace qm
