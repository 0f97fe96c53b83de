/*
 * Decides whether a flush is due. Force, quitting and the byte threshold win over everything, then
 * anything pending in the background; only after that do the configured mode's limits count.
 */
#include "analytics/pipeline/FlushPolicy.h"

#include <algorithm>

namespace qm {

DefaultFlushPolicy::DefaultFlushPolicy(FlushPolicyConfig config, int bytesThreshold)
    : _config(config), _bytesThreshold(std::max(bytesThreshold, QueueConfig::MinTotalBytes)) {
    _config.Normalize();
}

bool DefaultFlushPolicy::ShouldFlush(const FlushContext& context) const {
    if (context.Force || context.QuitRequested || context.PendingBytes >= _bytesThreshold) return true;
    if (context.AppBackgrounded && context.PendingCount > 0) return true;
    if (_config.Mode == FlushMode::Immediate) return context.PendingCount > 0;
    if (_config.Mode == FlushMode::LightBatch) {
        return context.PendingCount >= _config.LightBatchCount ||
               context.OldestQueuedAgeMs >= _config.LightBatchIntervalMs;
    }
    // An interval of 5 means 5000 ms, and 0 counts as one second. The 64-bit factor keeps large
    // intervals from overflowing.
    return context.PendingCount >= _config.Count ||
           context.OldestQueuedAgeMs >= std::max(1, _config.IntervalSec) * std::int64_t{1000};
}

}  // namespace qm
