#pragma once

#include <functional>
#include <optional>

#include "core/Enum.h"
#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"

namespace qm {

QM_ENUM(ServerTimeTamperReason, DeviceClockTampered, TrustedTimeInvalidated);

/// A clock that takes the server's time as an anchor and runs on from it by a monotonic timer, so that nothing done to
/// the device's clock moves it. Until its first anchor it tells the device's time.
class ServerClock {
public:
    static constexpr TimeSpan DefaultResyncThrottle = TimeSpan::FromSeconds(60);
    static constexpr TimeSpan StaleAnchorTolerance = TimeSpan::FromSeconds(30);

    ServerClock(std::function<TimeSpan()> monotonicNow, std::function<DateTime()> deviceUtcNowFallback,
                TimeSpan resyncThrottle = DefaultResyncThrottle);

    bool IsTrusted() const { return _anchor.has_value(); }
    DateTime UtcNow() const;
    /// How far the device's clock is off, either way; none without an anchor.
    std::optional<TimeSpan> TryGetDeviceClockSkew() const;

    /// Refuses a time so far behind the trusted one that it must be an old answer.
    bool TryApplyServerAnchor(DateTime serverUtc);
    void MarkSyncAttempt();
    bool ShouldResync() const;

private:
    struct Anchor {
        DateTime ServerUtc;
        TimeSpan Monotonic;
    };

    std::function<TimeSpan()> _monotonicNow;
    std::function<DateTime()> _deviceUtcNowFallback;
    TimeSpan _resyncThrottle;
    std::optional<Anchor> _anchor;
    std::optional<TimeSpan> _lastAttemptMonotonic;
};

}  // namespace qm
