/*
 * Answers every question about time from the system or, while a virtual time is set, from that.
 * Readers take a copy under the mutex; the functions that change the mode or move the clock hold
 * it for their whole step. Now builds on UtcNow and, through ToLocalTime, on LocalOffset, so both
 * halves follow the same mode.
 */
#include "core/time/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>

#include "core/Error.h"

namespace qm::Clock {
namespace {

struct VirtualTime {
    DateTime Utc;
    TimeSpan LocalOffset;
    TimeSpan Monotonic;
};

std::mutex mutex;
// Empty means that the system's clocks are in use.
std::optional<VirtualTime> virtualTime;

std::optional<VirtualTime> ReadVirtualTime() {
    // The lock ends with the copy, so no reader holds it while computing. The mutex is not
    // recursive: code that already holds it must use RequireVirtualTime instead.
    const std::scoped_lock lock(mutex);
    return virtualTime;
}

/// The caller holds the lock.
VirtualTime& RequireVirtualTime() {
    if (!virtualTime) throw InvalidOperationError("Only the virtual clock can be moved.");
    return *virtualTime;
}

TimeSpan SinceUnixEpoch() {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;
    return TimeSpan(std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

DateTime UtcNow() {
    if (const auto time = ReadVirtualTime()) return time->Utc;
    return DateTime::UnixEpoch() + SinceUnixEpoch();
}

DateTime Now() {
    return UtcNow().ToLocalTime();
}

TimeSpan Monotonic() {
    if (const auto time = ReadVirtualTime()) return time->Monotonic;
    // Unlike the steady clock, this one goes on counting while the device sleeps.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    // A tick is 100 ns, hence the division.
    return TimeSpan(now.tv_sec * TimeSpan::TicksPerSecond + now.tv_nsec / 100);
}

TimeSpan LocalOffset(DateTime utc) {
    if (const auto time = ReadVirtualTime()) return time->LocalOffset;
    // The kind is forced to Utc because ToUnixSeconds converts a Local time with ToUniversalTime,
    // which calls this function again and would never return.
    const std::time_t seconds = utc.WithKind(DateTimeKind::Utc).ToUnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    return TimeSpan(local.tm_gmtoff * TimeSpan::TicksPerSecond);
}

void UseVirtual(DateTime utc, TimeSpan localOffset) {
    const std::scoped_lock lock(mutex);
    virtualTime = VirtualTime{utc.WithKind(DateTimeKind::Utc), localOffset, TimeSpan::Zero()};
}

void UseSystem() {
    const std::scoped_lock lock(mutex);
    virtualTime.reset();
}

void Advance(TimeSpan elapsed) {
    const std::scoped_lock lock(mutex);
    VirtualTime& time = RequireVirtualTime();
    time.Utc += elapsed;
    // A negative span turns the date back but leaves the monotonic clock where it is.
    time.Monotonic += std::max(elapsed, TimeSpan::Zero());
}

void SetUtcNow(DateTime utc) {
    const std::scoped_lock lock(mutex);
    RequireVirtualTime().Utc = utc.WithKind(DateTimeKind::Utc);
}

}  // namespace qm::Clock
