/*
 * Tells the time as the last accepted server time plus the monotonic time since then. Accepting an
 * anchor also restarts the resync throttle, which MarkSyncAttempt can restart alone.
 */
#include "logic/time/ServerClock.h"

#include <utility>

#include "core/Error.h"

namespace qm {

ServerClock::ServerClock(std::function<TimeSpan()> monotonicNow, std::function<DateTime()> deviceUtcNowFallback,
                         TimeSpan resyncThrottle)
    : _monotonicNow(std::move(monotonicNow)),
      _deviceUtcNowFallback(std::move(deviceUtcNowFallback)),
      _resyncThrottle(resyncThrottle) {
    if (!_monotonicNow) throw ArgumentError("monotonicNow");
    if (!_deviceUtcNowFallback) throw ArgumentError("deviceUtcNowFallback");
}

DateTime ServerClock::UtcNow() const {
    return _anchor ? _anchor->ServerUtc + (_monotonicNow() - _anchor->Monotonic) : _deviceUtcNowFallback();
}

std::optional<TimeSpan> ServerClock::TryGetDeviceClockSkew() const {
    if (!_anchor) return std::nullopt;
    return (_deviceUtcNowFallback() - UtcNow()).Abs();
}

bool ServerClock::TryApplyServerAnchor(DateTime serverUtc) {
    serverUtc = serverUtc.ToUniversalTime();
    // With the clock at 12:00:00, 11:59:30 is still accepted and 11:59:29 is refused. A refusal
    // leaves both the anchor and the throttle as they were.
    if (_anchor && serverUtc < UtcNow() - StaleAnchorTolerance) return false;
    _anchor = {serverUtc, _monotonicNow()};
    MarkSyncAttempt();
    return true;
}

void ServerClock::MarkSyncAttempt() {
    _lastAttemptMonotonic = _monotonicNow();
}

bool ServerClock::ShouldResync() const {
    // Before any attempt is marked, a resync is due at once.
    return !_lastAttemptMonotonic || _monotonicNow() - *_lastAttemptMonotonic >= _resyncThrottle;
}

}  // namespace qm
