#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/TimeSpan.h"

namespace qm {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A week of the ISO calendar: it starts on Monday and belongs to the year that holds its Thursday.
struct IsoWeek {
    int Year = 0;
    int Week = 0;

    auto operator<=>(const IsoWeek&) const = default;
};

/// A date and time in ticks of 100 ns since 0001-01-01. Comparison looks at the ticks alone, whatever the kinds,
/// and arithmetic stops at the ends of the years 1 to 9999. The current time comes from `Clock`.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(std::clamp<std::int64_t>(ticks, 0, MaxTicks)), _kind(kind) {}
    /// Throws for a date or time that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return DateTime(621'355'968'000'000'000, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    static int DaysInMonth(int year, int month);
    static bool Exists(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    /// Reads "2026-03-09", then optionally "T" or a blank and "14:05[:09[.1234567]]", then optionally "Z" or an
    /// offset; "/" or "." may part the date. "Z" gives Utc, an offset Local, neither Unspecified.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// The same forms, always giving Utc; a text that names no zone is taken as UTC.
    static std::optional<DateTime> TryParseUtc(std::string_view text);
    /// Reads exactly one pattern of `Format`.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern,
                                                 DateTimeKind kind = DateTimeKind::Unspecified);
    /// The date header of HTTP: "Mon, 09 Mar 2026 14:05:09 GMT".
    static std::optional<DateTime> TryParseHttp(std::string_view text);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    DayOfWeek Weekday() const;
    IsoWeek Week() const;
    constexpr int Hour() const { return TimeOfDay().Hours(); }
    constexpr int Minute() const { return TimeOfDay().Minutes(); }
    constexpr int Second() const { return TimeOfDay().Seconds(); }
    constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
    constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }
    /// The midnight that began this day.
    constexpr DateTime Date() const { return *this - TimeOfDay(); }

    /// The same ticks under another kind.
    constexpr DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    /// An unspecified time is taken as local.
    DateTime ToUniversalTime() const;
    /// An unspecified time is taken as UTC.
    DateTime ToLocalTime() const;
    /// An unspecified time is taken as UTC.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;

    constexpr DateTime AddMilliseconds(double count) const { return *this + TimeSpan::FromMilliseconds(count); }
    constexpr DateTime AddSeconds(double count) const { return *this + TimeSpan::FromSeconds(count); }
    constexpr DateTime AddMinutes(double count) const { return *this + TimeSpan::FromMinutes(count); }
    constexpr DateTime AddHours(double count) const { return *this + TimeSpan::FromHours(count); }
    constexpr DateTime AddDays(double count) const { return *this + TimeSpan::FromDays(count); }
    /// A day that the new month lacks becomes its last.
    DateTime AddMonths(int count) const;
    DateTime AddYears(int count) const { return AddMonths(count * 12); }

    /// Patterns are made of yyyy yy MMM MM M ddd dd d HH H hh h mm m ss s, one to seven f, K (the zone) and
    /// 'quoted text'; anything else stands for itself. "o" is the round-trip form and "r" the HTTP form.
    std::string Format(std::string_view pattern) const;
    /// "2026-03-09T14:05:09.1200000Z"
    std::string ToRoundTrip() const { return Format("o"); }
    /// The round-trip form without the fraction's trailing zeros: "2026-03-09T14:05:09.12Z".
    std::string ToIso() const;

    constexpr DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan(_ticks) + span).Ticks(), _kind); }
    constexpr DateTime operator-(TimeSpan span) const { return *this + -span; }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    constexpr DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr auto operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace qm
