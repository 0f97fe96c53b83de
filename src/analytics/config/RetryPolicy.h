#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/pipeline/PipelineServices.h"
#include "core/Random.h"

namespace qm {

/// How often a send or a provider's start is tried again, and after how long. Main thread only.
class RetryPolicy {
public:
    explicit RetryPolicy(std::shared_ptr<const IClock> clock, RetryPolicyConfig config = {});

    bool ShouldRetry(int attempt) const { return attempt < std::ssize(_backoffMilliseconds); }
    /// The wait after attempt number `attempt`, with up to a quarter more so that devices do not retry in step.
    int GetDelayMs(int attempt);
    std::int64_t ComputeNextAttemptTime(int attempt) { return _clock->NowMonotonicMs() + GetDelayMs(attempt); }

private:
    std::shared_ptr<const IClock> _clock;
    std::vector<int> _backoffMilliseconds;
    /// Seeded from the clock, so that a failing send does not use up the game's own chance.
    Random _random;
};

}  // namespace qm
