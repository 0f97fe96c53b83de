/*
 * Declares the chained builders for an analytics configuration and the function type that sets up
 * a nested one. The small builders own a copy of their part and hand out another copy when built,
 * so later changes on one side do not reach the other. `AnalyticsConfigBuilder` creates them
 * itself, passes them to the caller's set-up functions and stores what they build.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/config/AnalyticsConfig.h"

namespace qm {

/// Sets up a nested builder. May be empty.
template <class Builder>
using BuilderSetup = std::function<void(Builder&)>;

/// Entries with an empty key are ignored.
class ProviderConfigBuilder {
public:
    /// Throws for a blank name.
    explicit ProviderConfigBuilder(std::string_view name);

    ProviderConfigBuilder& ForChannel(AnalyticsChannel channel);
    ProviderConfigBuilder& InEnvironment(std::string environment);
    ProviderConfigBuilder& WithKey(std::string key, std::string value);
    ProviderConfigBuilder& WithOption(std::string key, std::string value);
    ProviderConfigBuilder& WithPrivacyFlag(std::string key, std::string value);
    ProviderConfig Build() const { return _config; }

private:
    // Gives back `*this`, so that the public setters can return its result directly.
    ProviderConfigBuilder& Put(TextMap& map, std::string key, std::string value);

    // Starts with the defaults of `ProviderConfig`, so a provider given only a name is on the
    // `Analytics` channel with empty maps.
    ProviderConfig _config;
};

/// The cloud services' analytics provider and, when asked for, their crash reporter.
class FirebaseConfigBuilder {
public:
    FirebaseConfigBuilder();

    // Goes to the analytics provider alone; the crash reporter gets no key from it.
    FirebaseConfigBuilder& WithApiKey(std::string apiKey);
    FirebaseConfigBuilder& UseEnvironment(const std::string& environment);
    FirebaseConfigBuilder& RequireConsent();
    // Without this call the crash reporter is still set up internally but is left out of the
    // configuration.
    FirebaseConfigBuilder& EnableCrashReporting(const BuilderSetup<ProviderConfigBuilder>& configure = {});

    // Ask this before using `BuildCrashlytics`, which returns a configuration whether or not crash
    // reporting was enabled.
    bool IncludeCrashlytics() const { return _includeCrashReports; }
    ProviderConfig BuildAnalytics() const { return _analytics.Build(); }
    ProviderConfig BuildCrashlytics() const { return _crashReports.Build(); }

private:
    ProviderConfigBuilder _analytics{ProviderNames::Analytics};
    ProviderConfigBuilder _crashReports{ProviderNames::CrashReports};
    bool _includeCrashReports = false;
};

// Raises each limit given to a setter to its least value; a source passed to the constructor is
// taken as it is.
class QueueConfigBuilder {
public:
    explicit QueueConfigBuilder(QueueConfig source = {}) : _config(source) {}

    QueueConfigBuilder& WithMaxItemCount(int count);
    QueueConfigBuilder& WithMaxTotalBytes(int bytes);
    QueueConfig Build() const { return _config; }

private:
    QueueConfig _config;
};

/// Carries the count, the interval and the time-out; the mode and the light-batch values are always the defaults.
class FlushPolicyBuilder {
public:
    explicit FlushPolicyBuilder(const FlushPolicyConfig& source = {})
        : _config{.Count = source.Count, .IntervalSec = source.IntervalSec, .TimeoutMs = source.TimeoutMs} {}

    FlushPolicyBuilder& WithEventCount(int count);
    FlushPolicyBuilder& WithIntervalSeconds(int seconds);
    FlushPolicyBuilder& WithTimeoutMs(int milliseconds);
    FlushPolicyConfig Build() const { return _config; }

private:
    FlushPolicyConfig _config;
};

// Normalizes the delays on construction and again after each change, so `Build` only has to copy
// them.
class RetryPolicyBuilder {
public:
    explicit RetryPolicyBuilder(RetryPolicyConfig source = {});

    /// Keeps the positive delays; with none, the default ones apply.
    RetryPolicyBuilder& WithBackoff(std::vector<int> delays);
    RetryPolicyConfig Build() const { return _config; }

private:
    RetryPolicyConfig _config;
};

// Limits values from below only: a negative interval becomes zero, and the retry count is at least
// 1.
class PersistenceConfigBuilder {
public:
    explicit PersistenceConfigBuilder(PersistenceConfig source = {}) : _config(source) {}

    PersistenceConfigBuilder& SnapshotEvery(std::chrono::milliseconds interval);
    PersistenceConfigBuilder& WithMaxRetryCount(int count);
    PersistenceConfigBuilder& EnableIncrementalSave(bool enable = true);
    PersistenceConfig Build() const { return _config; }

private:
    PersistenceConfig _config;
};

/// Assembles an `AnalyticsConfig` step by step, holding each value within its range.
class AnalyticsConfigBuilder {
public:
    AnalyticsConfigBuilder& AddProvider(std::string_view name,
                                        const BuilderSetup<ProviderConfigBuilder>& configure = {});
    AnalyticsConfigBuilder& AddFirebase(const BuilderSetup<FirebaseConfigBuilder>& configure = {});
    // An empty `configure` leaves the queue as it is. The same holds for the flush, retry and
    // persistence parts.
    AnalyticsConfigBuilder& WithQueue(const BuilderSetup<QueueConfigBuilder>& configure);
    AnalyticsConfigBuilder& WithQueueCapacity(int maxItems, int maxBytes);
    AnalyticsConfigBuilder& WithFlushPolicy(const BuilderSetup<FlushPolicyBuilder>& configure);
    AnalyticsConfigBuilder& WithRetryPolicy(const BuilderSetup<RetryPolicyBuilder>& configure);
    AnalyticsConfigBuilder& WithPersistence(const BuilderSetup<PersistenceConfigBuilder>& configure);
    // Without this call both consents start denied, as the flags of `ConsentState` default to
    // false.
    AnalyticsConfigBuilder& StartWithConsent(ConsentState consent);
    AnalyticsConfigBuilder& WithHoldDuration(std::chrono::milliseconds duration);
    AnalyticsConfigBuilder& EnableValidation(bool enable = true);

    /// Throws when no provider was added.
    AnalyticsConfig Build() const;

private:
    // Holds defaults for whatever is not set. The provider list has none, which is why `Build`
    // checks it.
    AnalyticsConfig _config;
};

}  // namespace qm
