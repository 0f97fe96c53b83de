/*
 * Turns server stamps into game time from one stored pair of readings, and flags that pair for
 * renewal when a press lands outside its bounds.
 */
#include "engine/input/ServerClockOffset.h"

#include <algorithm>

namespace qm {

void ServerClockOffset::Measured(uint32_t serverMilliseconds, double sentAt) {
    _serverMilliseconds = serverMilliseconds;
    _at = sentAt;
    _hasDrifted = false;
}

std::optional<double> ServerClockOffset::PressMoment(uint32_t serverMilliseconds, double earliest, double readAt) {
    if (!_at) return std::nullopt;
    // The server's milliseconds wrap every 49 days; a difference of them does not.
    const auto since = static_cast<int32_t>(serverMilliseconds - _serverMilliseconds);
    // With 5000 ms paired to 10.0 s, a stamp of 5250 gives 10.25 s.
    const double moment = *_at + since / 1000.0;
    if (moment < earliest || moment > readAt) _hasDrifted = true;
    // The inner minimum keeps the lower bound from passing the upper, which `std::clamp` requires.
    return std::clamp(moment, std::min(earliest, readAt), readAt);
}

bool ServerClockOffset::IsStale(double now) const {
    return !_at || _hasDrifted || now - *_at > LifetimeSeconds;
}

}  // namespace qm
