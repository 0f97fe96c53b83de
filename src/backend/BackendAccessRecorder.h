#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(BackendAccessKind, Read, Write, Delete);

struct BackendAccessRecord {
    DateTime TimestampUtc;
    BackendAccessKind Kind = BackendAccessKind::Read;
    std::string Operation;
    int DocumentCount = 0;
    std::string Detail;
};

/// Operations, and the documents that they touched, since `StartUtc`.
struct BackendAccessCounters {
    int ReadOps = 0;
    int WriteOps = 0;
    int DeleteOps = 0;
    std::int64_t DocsRead = 0;
    std::int64_t DocsWritten = 0;
    std::int64_t DocsDeleted = 0;
    std::optional<DateTime> StartUtc;
};

using BackendAccessCurrentSession = BackendAccessCounters;

struct BackendAccessTotals : BackendAccessCounters {
    /// The sessions that recorded at least one access.
    int SessionCount = 0;
};

/// A meter of document traffic for diagnosis, callable from any thread. From the first `BeginSession` on it keeps its
/// totals and newest records in a file, which it rewrites at every access; the shipped game therefore leaves it off.
namespace BackendAccessRecorder {

inline constexpr int MaxRecords = 500;
inline constexpr std::string_view StorageFileName = "backend_access_log.json";

void BeginSession();
void RecordRead(std::string_view operation, int documentCount, std::string_view detail = "");
void RecordWrite(std::string_view operation, int documentCount, std::string_view detail = "");
void RecordDelete(std::string_view operation, int documentCount, std::string_view detail = "");
/// Forgets everything, deletes the file and begins a session.
void ResetAll();

BackendAccessTotals GetTotals();
BackendAccessCurrentSession GetCurrentSession();
/// Oldest first.
std::vector<BackendAccessRecord> Snapshot();

}  // namespace BackendAccessRecorder
}  // namespace qm
