#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/AnalyticsEvent.h"

namespace qm {

struct QueueSnapshotVersion {
    /// Without parameters or sizes.
    static constexpr std::string_view V1 = "1.0.0";
    /// Without sizes.
    static constexpr std::string_view V2 = "2.0.0";
    static constexpr std::string_view V3 = "3.0.0";
    static constexpr std::string_view Current = V3;
};

/// One queued event for one provider, as it is stored.
struct QueueRecord {
    std::string AnalyticsEventId;
    std::string DispatchId;
    std::string ProviderName;
    std::string Channel;
    EventParams Parameters;
    int SizeBytes = 0;
    std::int64_t EnqueuedAtMonotonicMs = 0;
    std::int64_t HeldAtMonotonicMs = 0;

    bool operator==(const QueueRecord&) const = default;
};

/// What is still undelivered, kept between runs.
struct QueueSnapshot {
    std::string Version{QueueSnapshotVersion::Current};
    std::vector<QueueRecord> Pending;
    std::vector<QueueRecord> Hold;
    std::int64_t PersistedAtUnixMs = 0;
};

/// The snapshot's JSON document, in the current version.
std::string SerializeSnapshot(const QueueSnapshot& snapshot);

/// Reads a document of any version. Throws when it is not a JSON object or a member is of the wrong kind.
QueueSnapshot DeserializeSnapshot(std::string_view text);

}  // namespace qm
