/*
 * Turns the configured waits into retry delays with a random extra.
 */
#include "analytics/config/RetryPolicy.h"

#include <algorithm>
#include <utility>

namespace qm {

RetryPolicy::RetryPolicy(std::shared_ptr<const IClock> clock, RetryPolicyConfig config)
    : _clock(std::move(clock)), _random(static_cast<std::uint64_t>(_clock->NowUnixMs())) {
    config.Normalize();
    for (const int wait : config.BackoffMilliseconds) _backoffMilliseconds.push_back(std::max(1, wait));
}

// Attempts past the list reuse its last wait. With the defaults, attempt 2 gives 2000 to 2500 ms.
int RetryPolicy::GetDelayMs(int attempt) {
    const int wait = _backoffMilliseconds[std::clamp(attempt, 1, static_cast<int>(_backoffMilliseconds.size())) - 1];
    return wait + _random.Next(wait / 4 + 1);
}

}  // namespace qm
