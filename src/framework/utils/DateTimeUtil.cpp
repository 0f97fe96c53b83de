/*
 * Compares dates by calendar unit, measures the time left until the next boundary, parses text
 * into UTC or local time and writes second counts as fields. The parsers come in pairs: the Try
 * functions return an empty optional on failure, and the others build on them with a default or an
 * exception. The ToFormattedTime functions only choose the first and last field for FormatFields.
 */
#include "framework/utils/DateTimeUtil.h"

#include <fmt/format.h>

#include <array>

#include "core/Error.h"
#include "core/time/Clock.h"

namespace qm::DateTimeUtil {
namespace {

enum Field { Days, Hours, Minutes, Seconds };
// Indexed by Field, so the order must match the enum, as must that of the units in FormatFields.
constexpr std::array SecondsPer{86'400, 3600, 60, 1};

DateTime StartOfWeek(DateTime date) {
    // Sunday counts as 0, so a Wednesday goes back three days.
    return date.Date().AddDays(-static_cast<int>(date.Weekday()));
}

DateTime Require(std::optional<DateTime> time, std::string_view format) {
    if (!time) throw FormatError(fmt::format("The text is no date of the form {}.", format));
    return *time;
}

std::optional<DateTime> AsLocal(std::optional<DateTime> time) {
    if (!time) return std::nullopt;
    // A UTC time is converted, which moves the clock; one without a zone is only labelled, so
    // 09:00 stays 09:00.
    return time->Kind() == DateTimeKind::Utc ? time->ToLocalTime() : time->WithKind(DateTimeKind::Local);
}

std::string FormatFields(int timeSec, int first, int last, std::string_view separator, const TimeUnits& units) {
    if (timeSec < 0) return {};
    const std::array unitOf{units.Day, units.Hour, units.Minute, units.Second};
    std::string text;
    // Each field takes its share and passes on the remainder: 3725 seconds from hours to seconds
    // give 1, 2 and 5, so "01:02:05" with a colon between. Larger units left out stay in the first
    // field, so 90,000 seconds start with 25 hours.
    for (int field = first; field <= last; ++field) {
        text += fmt::format("{:02}{}{}", timeSec / SecondsPer[field], unitOf[field], field < last ? separator : "");
        timeSec %= SecondsPer[field];
    }
    return text;
}

}  // namespace

bool IsSameDay(DateTime first, DateTime second) {
    return first.Date() == second.Date();
}

bool IsSameWeek(DateTime first, DateTime second) {
    // The year is compared too, so 31 December and 1 January differ even when they share a
    // calendar week.
    return first.Year() == second.Year() && StartOfWeek(first) == StartOfWeek(second);
}

bool IsSameMonth(DateTime first, DateTime second) {
    return first.Year() == second.Year() && first.Month() == second.Month();
}

bool IsAfterMonth(DateTime earlier, DateTime later) {
    // Exactly 30 days is not enough, and a `later` that lies before `earlier` gives false.
    return later - earlier > TimeSpan::FromDays(30);
}

TimeSpan GetRemainingTimeUntilTomorrow(DateTime date) {
    return date.Date().AddDays(1) - date;
}

TimeSpan GetRemainingTimeUntilThisNextWeek(DateTime date) {
    // At midnight on a Sunday this is seven full days, not zero.
    return StartOfWeek(date).AddDays(7) - date;
}

TimeSpan GetRemainingTimeUntilNextMonth(DateTime date) {
    // Counts from the first of the month, since a day such as the 31st does not exist in every
    // month.
    return DateTime(date.Year(), date.Month(), 1).AddMonths(1) - date;
}

DateTime ToLocal00AM(DateTime time) {
    // Converts before cutting off the time, as the local date can differ from the UTC one.
    return time.ToLocalTime().Date();
}

DateTime ToLocal00AMInUtc(DateTime time) {
    // In a zone nine hours ahead, 20:00 UTC on the 1st is 05:00 on the 2nd, whose midnight is
    // 15:00 UTC on the 1st.
    return ToLocal00AM(time).ToUniversalTime();
}

std::optional<DateTime> TryParseUtcString(std::string_view text) {
    return DateTime::TryParseUtc(text);
}

std::optional<DateTime> TryParseExactUtcString(std::string_view text, std::string_view format) {
    return DateTime::TryParseExact(text, format, DateTimeKind::Utc);
}

DateTime ParseExactUtcString(std::string_view text, std::string_view format, DateTime defaultValue) {
    const DateTime time = TryParseExactUtcString(text, format).value_or(defaultValue);
    // A local default is converted as well. The earliest time is only labelled, so the zone offset
    // cannot shift it.
    return time == DateTime::MinValue() ? time.WithKind(DateTimeKind::Utc) : time.ToUniversalTime();
}

DateTime ParseExactUtcString(std::string_view text, std::string_view format) {
    const DateTime time = Require(TryParseExactUtcString(text, format), format);
    // Only the future is limited; a date long past is returned unchanged.
    return time > Clock::UtcNow().AddYears(100) ? DateTime(0, DateTimeKind::Utc) : time;
}

std::optional<DateTime> TryParseLocalString(std::string_view text) {
    return AsLocal(DateTime::TryParse(text));
}

std::optional<DateTime> TryParseExactLocalString(std::string_view text, std::string_view format) {
    return AsLocal(DateTime::TryParseExact(text, format));
}

DateTime ParseExactLocalString(std::string_view text, std::string_view format, DateTime defaultValue) {
    // The default is returned as given, without being made local.
    return TryParseExactLocalString(text, format).value_or(defaultValue);
}

DateTime ParseExactLocalString(std::string_view text, std::string_view format) {
    return Require(TryParseExactLocalString(text, format), format);
}

bool CheckIfExactlyFormatted(std::string_view text, std::string_view format) {
    return DateTime::TryParseExact(text, format).has_value();
}

std::string ToFormattedTime_ddhhmmss(int timeSec, std::string_view separator, const TimeUnits& units) {
    return FormatFields(timeSec, Days, Seconds, separator, units);
}

std::string ToFormattedTime_ddhhmm(int timeSec, std::string_view separator, const TimeUnits& units) {
    return FormatFields(timeSec, Days, Minutes, separator, units);
}

std::string ToFormattedTime_hhmmss(int timeSec, std::string_view separator, const TimeUnits& units) {
    return FormatFields(timeSec, Hours, Seconds, separator, units);
}

std::string ToFormattedTime_hhmm(int timeSec, std::string_view separator, const TimeUnits& units) {
    return FormatFields(timeSec, Hours, Minutes, separator, units);
}

std::string ToFormattedTime_mmss(int timeSec, std::string_view separator, const TimeUnits& units) {
    return FormatFields(timeSec, Minutes, Seconds, separator, units);
}

std::string ToFormattedTime(int timeSec, std::string_view separator, const TimeUnits& units) {
    // 90,000 seconds show days and hours, "01" and "01"; 59 seconds show minutes and seconds, "00"
    // and "59". Minutes is the last choice, so a following field always exists.
    const Field first = timeSec >= SecondsPer[Days] ? Days : timeSec >= SecondsPer[Hours] ? Hours : Minutes;
    return FormatFields(timeSec, first, first + 1, separator, units);
}

}  // namespace qm::DateTimeUtil
