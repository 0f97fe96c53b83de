/*
 * Fills an analytics configuration through chained calls that correct out-of-range numbers as they
 * arrive. The nested parts go through two helpers: one runs the caller's set-up function on a copy
 * of a builder, the other starts that builder from the part as it stands and writes the result
 * back. Providers are appended in call order, and the final step refuses an empty provider list.
 */
#include "analytics/config/AnalyticsConfigBuilder.h"

#include <algorithm>
#include <utility>

#include "core/Error.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

// Works on its own copy of the builder, so the one passed in stays as it was until the caller
// assigns the result. An empty `configure` returns the copy unchanged.
template <class Builder>
Builder Configured(Builder builder, const BuilderSetup<Builder>& configure) {
    if (configure) {
        configure(builder);
    }
    return builder;
}

// The part is assigned only after `configure` has returned, so one that throws leaves the old
// values in place. Because the builder starts from the part, calls add up: setting the item count
// in one and the byte limit in the next keeps both.
template <class Part, class Builder>
void Rebuild(Part& part, const BuilderSetup<Builder>& configure) {
    if (configure) {
        part = Configured(Builder(part), configure).Build();
    }
}

}  // namespace

ProviderConfigBuilder::ProviderConfigBuilder(std::string_view name) {
    if (IsBlank(name)) {
        throw ArgumentError("Provider name must be specified.");
    }
    _config.Name = name;
}

ProviderConfigBuilder& ProviderConfigBuilder::ForChannel(AnalyticsChannel channel) {
    _config.Channel = channel;
    return *this;
}

ProviderConfigBuilder& ProviderConfigBuilder::InEnvironment(std::string environment) {
    _config.Environment = std::move(environment);
    return *this;
}

ProviderConfigBuilder& ProviderConfigBuilder::WithKey(std::string key, std::string value) {
    return Put(_config.Keys, std::move(key), std::move(value));
}

ProviderConfigBuilder& ProviderConfigBuilder::WithOption(std::string key, std::string value) {
    return Put(_config.Options, std::move(key), std::move(value));
}

ProviderConfigBuilder& ProviderConfigBuilder::WithPrivacyFlag(std::string key, std::string value) {
    return Put(_config.Privacy, std::move(key), std::move(value));
}

// Shared by the three maps. A repeated key takes the last value, and an empty value is stored like
// any other.
ProviderConfigBuilder& ProviderConfigBuilder::Put(TextMap& map, std::string key, std::string value) {
    if (!key.empty()) {
        map.insert_or_assign(std::move(key), std::move(value));
    }
    return *this;
}

// The default channel is `Analytics`; `Diagnostics` puts the crash reporter under the `Crash`
// consent, as `ConsentState::Allows` maps it.
FirebaseConfigBuilder::FirebaseConfigBuilder() {
    _crashReports.ForChannel(AnalyticsChannel::Diagnostics);
}

FirebaseConfigBuilder& FirebaseConfigBuilder::WithApiKey(std::string apiKey) {
    _analytics.WithKey("api_key", std::move(apiKey));
    return *this;
}

// Both providers are set even while crash reporting is still off, so this may come before or after
// `EnableCrashReporting`.
FirebaseConfigBuilder& FirebaseConfigBuilder::UseEnvironment(const std::string& environment) {
    _analytics.InEnvironment(environment);
    _crashReports.InEnvironment(environment);
    return *this;
}

FirebaseConfigBuilder& FirebaseConfigBuilder::RequireConsent() {
    _analytics.WithPrivacyFlag("require_consent", "true");
    _crashReports.WithPrivacyFlag("require_consent", "true");
    return *this;
}

FirebaseConfigBuilder& FirebaseConfigBuilder::EnableCrashReporting(
    const BuilderSetup<ProviderConfigBuilder>& configure) {
    _includeCrashReports = true;
    // Starts from the present crash reporter, so an environment or flag set earlier survives
    // unless `configure` overwrites it.
    _crashReports = Configured(_crashReports, configure);
    return *this;
}

QueueConfigBuilder& QueueConfigBuilder::WithMaxItemCount(int count) {
    _config.MaxItemCount = std::max(1, count);
    return *this;
}

// A limit of 100 becomes 1024, the least that `QueueConfig` names.
QueueConfigBuilder& QueueConfigBuilder::WithMaxTotalBytes(int bytes) {
    _config.MaxTotalBytes = std::max(QueueConfig::MinTotalBytes, bytes);
    return *this;
}

FlushPolicyBuilder& FlushPolicyBuilder::WithEventCount(int count) {
    _config.Count = std::max(1, count);
    return *this;
}

FlushPolicyBuilder& FlushPolicyBuilder::WithIntervalSeconds(int seconds) {
    _config.IntervalSec = std::max(1, seconds);
    return *this;
}

// Zero is let through here, while the count and the interval are raised to at least 1.
FlushPolicyBuilder& FlushPolicyBuilder::WithTimeoutMs(int milliseconds) {
    _config.TimeoutMs = std::max(0, milliseconds);
    return *this;
}

RetryPolicyBuilder::RetryPolicyBuilder(RetryPolicyConfig source) : _config(std::move(source)) {
    _config.Normalize();
}

RetryPolicyBuilder& RetryPolicyBuilder::WithBackoff(std::vector<int> delays) {
    // {0, 500, -1, 2000} becomes {500, 2000}, which gives an event two sends. `Normalize` then
    // deals with a list left empty.
    std::erase_if(delays, [](int delay) { return delay <= 0; });
    _config.BackoffMilliseconds = std::move(delays);
    _config.Normalize();
    return *this;
}

PersistenceConfigBuilder& PersistenceConfigBuilder::SnapshotEvery(std::chrono::milliseconds interval) {
    _config.SnapshotInterval = std::max(interval, std::chrono::milliseconds::zero());
    return *this;
}

PersistenceConfigBuilder& PersistenceConfigBuilder::WithMaxRetryCount(int count) {
    _config.MaxRetryCount = std::max(1, count);
    return *this;
}

PersistenceConfigBuilder& PersistenceConfigBuilder::EnableIncrementalSave(bool enable) {
    _config.EnableIncrementalSave = enable;
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::AddProvider(std::string_view name,
                                                            const BuilderSetup<ProviderConfigBuilder>& configure) {
    // A blank name throws before anything is appended. Duplicates are not looked for, so adding a
    // name twice gives two entries.
    _config.Providers.push_back(Configured(ProviderConfigBuilder(name), configure).Build());
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::AddFirebase(const BuilderSetup<FirebaseConfigBuilder>& configure) {
    const auto builder = Configured(FirebaseConfigBuilder(), configure);
    _config.Providers.push_back(builder.BuildAnalytics());
    if (builder.IncludeCrashlytics()) {
        _config.Providers.push_back(builder.BuildCrashlytics());
    }
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithQueueCapacity(int maxItems, int maxBytes) {
    // Starts from a fresh builder, since both limits are given, and replaces whatever `WithQueue`
    // set before.
    _config.Queue = QueueConfigBuilder().WithMaxItemCount(maxItems).WithMaxTotalBytes(maxBytes).Build();
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithQueue(const BuilderSetup<QueueConfigBuilder>& configure) {
    Rebuild(_config.Queue, configure);
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithFlushPolicy(const BuilderSetup<FlushPolicyBuilder>& configure) {
    Rebuild(_config.Flush, configure);
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithRetryPolicy(const BuilderSetup<RetryPolicyBuilder>& configure) {
    Rebuild(_config.Retry, configure);
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithPersistence(
    const BuilderSetup<PersistenceConfigBuilder>& configure) {
    Rebuild(_config.Persistence, configure);
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::StartWithConsent(ConsentState consent) {
    _config.ConsentDefault = consent;
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::WithHoldDuration(std::chrono::milliseconds duration) {
    // Zero or a negative duration selects the default of seven days, 604800000 ms, and does not
    // switch holding off.
    _config.HoldDurationMs = duration.count() > 0 ? duration.count() : AnalyticsConstants::DefaultHoldDurationMs;
    return *this;
}

AnalyticsConfigBuilder& AnalyticsConfigBuilder::EnableValidation(bool enable) {
    _config.EnableValidation = enable;
    return *this;
}

// Returns a copy, so the builder can be extended and built again.
AnalyticsConfig AnalyticsConfigBuilder::Build() const {
    if (_config.Providers.empty()) {
        throw InvalidOperationError("At least one provider must be added before building an analytics configuration.");
    }
    return _config;
}

}  // namespace qm
