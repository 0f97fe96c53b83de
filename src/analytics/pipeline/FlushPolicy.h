#pragma once

#include <cstdint>

#include "analytics/config/AnalyticsConfig.h"

namespace qm {

/// The state of the pending queue and of the app, as a flush policy sees it.
struct FlushContext {
    int PendingCount = 0;
    int PendingBytes = 0;
    bool Force = false;
    bool AppBackgrounded = false;
    bool QuitRequested = false;
    std::int64_t OldestQueuedAgeMs = 0;
    std::int64_t NowMonotonicMs = 0;
};

/// Says whether it is time to send. Any thread may ask.
class IFlushPolicy {
public:
    virtual ~IFlushPolicy() = default;
    virtual bool ShouldFlush(const FlushContext& context) const = 0;
};

/// Flushes when enough events wait or the oldest has waited long enough, by the thresholds of the configured mode.
class DefaultFlushPolicy final : public IFlushPolicy {
public:
    static constexpr int DefaultBytesThreshold = 256 * 1024;

    explicit DefaultFlushPolicy(FlushPolicyConfig config = {}, int bytesThreshold = DefaultBytesThreshold);

    const FlushPolicyConfig& Config() const { return _config; }
    bool ShouldFlush(const FlushContext& context) const override;

private:
    FlushPolicyConfig _config;
    int _bytesThreshold;
};

}  // namespace qm
