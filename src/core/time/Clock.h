#pragma once

#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"

/// The device's clocks, callable from any thread. Nothing else in the game asks the system for the time, so a test
/// or a play script can replace them all at once. The mode belongs to the device: it outlasts a boot of the game.
namespace qm::Clock {

DateTime UtcNow();
/// Local time.
DateTime Now();
/// Time since an arbitrary start. It never goes back, whatever is done to the date.
TimeSpan Monotonic();
/// How far local time is ahead of UTC at that moment.
TimeSpan LocalOffset(DateTime utc);

/// Stops every clock; from here on only `Advance` and `SetUtcNow` move them. The monotonic clock restarts at zero.
void UseVirtual(DateTime utc, TimeSpan localOffset = {});
void UseSystem();
/// Lets virtual time pass.
void Advance(TimeSpan elapsed);
/// Changes the virtual date as a player would in the device's settings: the monotonic clock does not notice.
void SetUtcNow(DateTime utc);

}  // namespace qm::Clock

namespace qm {

/// Measures elapsed time on the monotonic clock, from its construction.
class Stopwatch {
public:
    void Restart() { _start = Clock::Monotonic(); }
    TimeSpan Elapsed() const { return Clock::Monotonic() - _start; }
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::TicksPerMillisecond; }

private:
    TimeSpan _start = Clock::Monotonic();
};

}  // namespace qm
