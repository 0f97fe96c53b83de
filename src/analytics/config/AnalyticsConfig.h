#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/config/ConsentState.h"
#include "analytics/events/AnalyticsEvent.h"
#include "core/Enum.h"

namespace qm {

struct AnalyticsConstants {
    static constexpr std::int64_t DefaultHoldDurationMs = 7 * 24 * 60 * 60 * 1000;
    static constexpr int LowMemoryTrimCount = 50;
    static constexpr int MaxProviderReadyAttempts = 10;
    static constexpr int MaxUserPropertyNameLength = 24;
    static constexpr int MaxUserPropertyValueLength = 36;
    /// What the service keeps; the pipeline does not enforce it.
    static constexpr int MaxUserPropertyCount = 25;
    static constexpr std::chrono::milliseconds PersistenceLoadTimeout{250};
    static constexpr std::chrono::seconds PersistenceRetryDelay{5};
    /// After a flush that found the device offline, requests wait this long, doubling each time up to the last.
    static constexpr std::int64_t FirstOfflineBackOffMs = 1000;
    static constexpr std::int64_t LastOfflineBackOffMs = 30000;
};

/// The names under which the providers register and by which a configuration and the catalog choose them.
struct ProviderNames {
    static constexpr std::string_view Analytics = "FirebaseAnalytics";
    static constexpr std::string_view CrashReports = "FirebaseCrashlytics";
    static constexpr std::string_view Attribution = "Adjust";
    static constexpr std::string_view GameEvents = "GameAnalytics";
};

/// One provider to start.
struct ProviderConfig {
    /// The key of `Privacy` that says whether the provider may collect from the start.
    static constexpr std::string_view ConsentKey = "analytics";

    std::string Name;
    AnalyticsChannel Channel = AnalyticsChannel::Analytics;
    std::string Environment;
    TextMap Keys;
    TextMap Options;
    TextMap Privacy;

    /// True unless `Privacy` holds anything but "true" under `ConsentKey`.
    bool StartsWithConsent() const;
    /// The option's value, unless it is missing or blank.
    std::optional<std::string> Option(std::string_view key) const;
};

QM_ENUM(FlushMode, Batch, LightBatch, Immediate);

struct FlushPolicyConfig {
    FlushMode Mode = FlushMode::LightBatch;
    /// The `Batch` threshold, and in every mode the most that one pass sends.
    int Count = 25;
    int IntervalSec = 20;
    int LightBatchCount = 5;
    int LightBatchIntervalMs = 100;
    int TimeoutMs = 400;

    /// Whoever changed `Count` or `IntervalSec` and left the mode alone meant `Batch`.
    void Normalize();
};

/// The capacity of the pending queue.
struct QueueConfig {
    static constexpr int MinTotalBytes = 1024;

    int MaxItemCount = 250;
    int MaxTotalBytes = 256 * 1024;

    void Normalize();
};

struct RetryPolicyConfig {
    /// The waits between attempts; their number is how many sends an event gets.
    std::vector<int> BackoffMilliseconds{1000, 2000, 4000};

    void Normalize();
};

struct PersistenceConfig {
    static PersistenceConfig Default() { return {}; }
    static PersistenceConfig Mobile() { return {std::chrono::seconds(30), 3}; }
    static PersistenceConfig Desktop() { return {std::chrono::seconds(10), 5}; }

    /// The least time between two saves that are not forced.
    std::chrono::milliseconds SnapshotInterval = std::chrono::seconds(15);
    int MaxRetryCount = 3;
    bool EnableIncrementalSave = false;

    void Normalize();
};

/// What `Analytics::Init` takes.
struct AnalyticsConfig {
    std::vector<ProviderConfig> Providers;
    FlushPolicyConfig Flush;
    /// In force until the first `SetConsent`.
    ConsentState ConsentDefault;
    /// How long an event may wait for consent.
    std::int64_t HoldDurationMs = AnalyticsConstants::DefaultHoldDurationMs;
    QueueConfig Queue;
    RetryPolicyConfig Retry;
    PersistenceConfig Persistence;
    bool EnableValidation = true;

    /// Brings every value into its range. Throws when there is no provider, or one without a name.
    void Normalize();
};

}  // namespace qm
