/*
 * Reads provider settings and brings a configuration into a usable range.
 * `AnalyticsConfig::Normalize` checks the providers first and then lets each part correct itself:
 * a missing or nameless provider throws, while unusable numbers are quietly raised or replaced.
 */
#include "analytics/config/AnalyticsConfig.h"

#include <algorithm>

#include "core/Error.h"
#include "core/text/Strings.h"

namespace qm {

bool ProviderConfig::StartsWithConsent() const {
    const auto flag = Privacy.find(ConsentKey);
    // No flag means consent. "TRUE" counts as well, but "1" or "yes" does not.
    return flag == Privacy.end() || EqualsIgnoreCase(flag->second, "true");
}

std::optional<std::string> ProviderConfig::Option(std::string_view key) const {
    const auto option = Options.find(key);
    if (option == Options.end() || IsBlank(option->second)) {
        return std::nullopt;
    }
    return option->second;
}

void FlushPolicyConfig::Normalize() {
    const FlushPolicyConfig defaults;
    // A changed count or interval is taken as a wish for Batch. Writing out the default value
    // cannot be told from leaving it out.
    if (Mode == FlushMode::LightBatch && (Count != defaults.Count || IntervalSec != defaults.IntervalSec)) {
        Mode = FlushMode::Batch;
    }
}

void QueueConfig::Normalize() {
    MaxItemCount = std::max(1, MaxItemCount);
    MaxTotalBytes = std::max(MinTotalBytes, MaxTotalBytes);
}

void RetryPolicyConfig::Normalize() {
    // An empty list resets the whole retry policy, not just the delays.
    if (BackoffMilliseconds.empty()) {
        *this = {};
    }
}

void PersistenceConfig::Normalize() {
    SnapshotInterval = std::max(SnapshotInterval, std::chrono::milliseconds::zero());
    MaxRetryCount = std::max(1, MaxRetryCount);
}

void AnalyticsConfig::Normalize() {
    if (Providers.empty()) {
        throw ArgumentError("Analytics configuration must include at least one provider.");
    }
    if (std::ranges::any_of(Providers, [](const ProviderConfig& provider) { return IsBlank(provider.Name); })) {
        throw ArgumentError("Provider name must be specified.");
    }
    Flush.Normalize();
    Queue.Normalize();
    Retry.Normalize();
    Persistence.Normalize();
    if (HoldDurationMs < 1) {
        HoldDurationMs = AnalyticsConstants::DefaultHoldDurationMs;
    }
}

}  // namespace qm
