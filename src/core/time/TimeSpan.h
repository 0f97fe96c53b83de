/*
 * Holds a signed duration as one 64-bit tick count and converts it to and from units of
 * milliseconds up to days. The factories and scaling by a factor go through `Nearest`, which
 * rounds and clamps a double. Sums and differences stay in integers, so they are exact until they
 * clamp.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace qm {

/// A length of calendar time in ticks of 100 ns. Arithmetic stops at the ends of the range and never wraps.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    // Mirrors the maximum, which leaves out the lowest int64, a value whose plain negation would
    // overflow.
    static constexpr TimeSpan MinValue() { return -MaxValue(); }
    static constexpr TimeSpan FromMilliseconds(double count) { return Nearest(count * TicksPerMillisecond); }
    static constexpr TimeSpan FromSeconds(double count) { return Nearest(count * TicksPerSecond); }
    static constexpr TimeSpan FromMinutes(double count) { return Nearest(count * TicksPerMinute); }
    static constexpr TimeSpan FromHours(double count) { return Nearest(count * TicksPerHour); }
    static constexpr TimeSpan FromDays(double count) { return Nearest(count * TicksPerDay); }

    constexpr std::int64_t Ticks() const { return _ticks; }

    /// The parts of "days, hours:minutes:seconds.milliseconds", each with the span's sign.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // Division truncates toward zero and the remainder keeps the sign: minus 90 minutes gives 0
    // days, -1 hours and -30 minutes.
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    constexpr double TotalDays() const { return In(TicksPerDay); }
    constexpr double TotalHours() const { return In(TicksPerHour); }
    constexpr double TotalMinutes() const { return In(TicksPerMinute); }
    constexpr double TotalSeconds() const { return In(TicksPerSecond); }
    constexpr double TotalMilliseconds() const { return In(TicksPerMillisecond); }

    constexpr TimeSpan Abs() const { return _ticks < 0 ? -*this : *this; }
    // The raw constructor accepts the lowest int64, which has no positive counterpart. It becomes
    // the maximum here, and `Abs` relies on that.
    constexpr TimeSpan operator-() const { return TimeSpan(_ticks < -MaxValue()._ticks ? MaxValue()._ticks : -_ticks); }
    constexpr TimeSpan operator+(TimeSpan other) const {
        // Compares with the room left before adding, because signed overflow is undefined
        // behaviour.
        if (other._ticks > 0 && _ticks > MaxValue()._ticks - other._ticks) return MaxValue();
        if (other._ticks < 0 && _ticks < MinValue()._ticks - other._ticks) return MinValue();
        return TimeSpan(_ticks + other._ticks);
    }
    constexpr TimeSpan operator-(TimeSpan other) const { return *this + -other; }
    // The count passes through a double, so beyond 2^53 ticks (about 28 years) even a factor of 1
    // can shift the result slightly.
    constexpr TimeSpan operator*(double factor) const { return Nearest(static_cast<double>(_ticks) * factor); }
    constexpr TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    constexpr TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static constexpr TimeSpan Nearest(double ticks) {
        // Just below 2^63 (about 9.223e18), so the cast cannot overflow even after the half is
        // added. Inside the limit, 2.5 rounds to 3 and -2.5 to -3.
        constexpr double limit = 9.2e18;
        if (ticks > -limit && ticks < limit)
            return TimeSpan(static_cast<std::int64_t>(ticks + (ticks < 0 ? -0.5 : 0.5)));
        // NaN fails every comparison and ends as zero.
        return ticks > 0 ? MaxValue() : ticks < 0 ? MinValue() : Zero();
    }
    constexpr double In(std::int64_t unit) const { return static_cast<double>(_ticks) / static_cast<double>(unit); }

    std::int64_t _ticks = 0;
};

}  // namespace qm
