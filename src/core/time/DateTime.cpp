/*
 * Converts between ticks and calendar fields by way of std::chrono, and between UTC and local time
 * by way of Clock. Only ticks and kind are stored, so each calendar getter works its field out
 * anew. Clock calls back into ToUnixSeconds and ToLocalTime, so a change to the conversions here
 * must keep the two from calling each other without end.
 */
#include "core/time/DateTime.h"

#include <fmt/format.h>

#include <chrono>

#include "core/Error.h"
#include "core/time/Clock.h"

namespace qm {
namespace {

namespace chrono = std::chrono;

// The days from 0001-01-01, where ticks begin, to 1970-01-01, where chrono begins: 719,162.
constexpr std::int64_t UnixEpochDay = DateTime::UnixEpoch().Ticks() / TimeSpan::TicksPerDay;

chrono::year_month_day CalendarDate(DateTime time) {
    // Ticks are never negative, so the division always rounds down to the day's start.
    return chrono::sys_days(chrono::days(time.Ticks() / TimeSpan::TicksPerDay - UnixEpochDay));
}

chrono::year_month YearMonth(int year, int month) {
    return chrono::year(year) / month;
}

DateTime FromUnix(std::int64_t count, std::int64_t unit) {
    // The count is limited before it is multiplied, as the product could overflow. The sum with
    // the epoch still fits in 64 bits, and DateTime then cuts it to its own range.
    const std::int64_t limit = DateTime::MaxTicks / unit;
    return DateTime::UnixEpoch() + TimeSpan(std::clamp(count, -limit, limit) * unit);
}

std::int64_t ToUnix(DateTime time, std::int64_t unit) {
    if (time.Kind() == DateTimeKind::Local) time = time.ToUniversalTime();
    // Both sides are divided before the subtraction, so times before 1970 round down as well: half
    // a second before the epoch is -1, not 0.
    return time.Ticks() / unit - DateTime::UnixEpoch().Ticks() / unit;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    if (!Exists(year, month, day, hour, minute, second)) {
        throw ArgumentError(fmt::format("There is no {}-{}-{} {}:{}:{}.", year, month, day, hour, minute, second));
    }
    const std::int64_t days = chrono::sys_days(YearMonth(year, month) / day).time_since_epoch().count() + UnixEpochDay;
    _ticks = (((days * 24 + hour) * 60 + minute) * 60 + second) * TimeSpan::TicksPerSecond;
}

bool DateTime::Exists(int year, int month, int day, int hour, int minute, int second) {
    const auto within = [](int value, int min, int max) { return value >= min && value <= max; };
    // The order matters: DaysInMonth is reached only with a year and month in range. A leap
    // second, 60, does not exist here.
    return within(year, 1, 9999) && within(month, 1, 12) && within(day, 1, DaysInMonth(year, month)) &&
           within(hour, 0, 23) && within(minute, 0, 59) && within(second, 0, 59);
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second, DateTimeKind::Utc};
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return FromUnix(seconds, TimeSpan::TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    return FromUnix(milliseconds, TimeSpan::TicksPerMillisecond);
}

int DateTime::DaysInMonth(int year, int month) {
    return static_cast<int>(static_cast<unsigned>((YearMonth(year, month) / chrono::last).day()));
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDate(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDate(*this).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

DayOfWeek DateTime::Weekday() const {
    // Both chrono's encoding and DayOfWeek count from Sunday as 0.
    return static_cast<DayOfWeek>(chrono::weekday(CalendarDate(*this)).c_encoding());
}

IsoWeek DateTime::Week() const {
    // Makes Monday 0 and Sunday 6, to reach the Thursday that decides the year. Friday 2027-01-01
    // gives 4, so its Thursday is 2026-12-31, day 365, and the week is 364 / 7 + 1 = 53 of 2026.
    const int daysSinceMonday = (static_cast<int>(Weekday()) + 6) % 7;
    const DateTime thursday = AddDays(3 - daysSinceMonday);
    return {.Year = thursday.Year(), .Week = (thursday.DayOfYear() - 1) / 7 + 1};
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset depends on the moment being sought; a first guess lands on the right side of a change of summer time.
    const DateTime guess = *this - Clock::LocalOffset(*this);
    // Where clocks go from +1 to +2 at 01:00 UTC, local 01:30 that day is first looked up as if it
    // were UTC and gets +2. The guess, 23:30 the day before, gets +1, and the result is 00:30 UTC.
    return (*this - Clock::LocalOffset(guess)).WithKind(DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return (*this + Clock::LocalOffset(*this)).WithKind(DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    return ToUnix(*this, TimeSpan::TicksPerSecond);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return ToUnix(*this, TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMonths(int count) const {
    // Counts months from year 0 in 64 bits, so a large count cannot overflow. November 2026 plus 3
    // is 24,325, which is year 2027 and remainder 1, February.
    const std::int64_t months = std::int64_t{Year()} * 12 + Month() - 1 + count;
    // Fewer than 12 months would be year 0 or earlier.
    if (months < 12) return MinValue().WithKind(_kind);
    if (months >= 10'000 * 12) return MaxValue().WithKind(_kind);
    const int year = static_cast<int>(months / 12);
    const int month = static_cast<int>(months % 12) + 1;
    // January 31 plus one month becomes February 28 or 29. The constructor starts at midnight with
    // no kind, so the kind and the time of day are put back.
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))).WithKind(_kind) + TimeOfDay();
}

}  // namespace qm
