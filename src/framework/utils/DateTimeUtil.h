#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"

/// Calendar comparisons, the time left until a boundary, and second counts as text. Weeks start on Sunday.
namespace qm::DateTimeUtil {

bool IsSameDay(DateTime first, DateTime second);
/// The same week of the same year; a year's first week starts on 1 January.
bool IsSameWeek(DateTime first, DateTime second);
bool IsSameMonth(DateTime first, DateTime second);
/// Whether `later` is more than 30 days after `earlier`.
bool IsAfterMonth(DateTime earlier, DateTime later);

TimeSpan GetRemainingTimeUntilTomorrow(DateTime date);
TimeSpan GetRemainingTimeUntilThisNextWeek(DateTime date);
TimeSpan GetRemainingTimeUntilNextMonth(DateTime date);
DateTime ToLocal00AM(DateTime time);
DateTime ToLocal00AMInUtc(DateTime time);

/// A text without a zone is taken as UTC.
std::optional<DateTime> TryParseUtcString(std::string_view text);
std::optional<DateTime> TryParseExactUtcString(std::string_view text, std::string_view format);
DateTime ParseExactUtcString(std::string_view text, std::string_view format, DateTime defaultValue);
/// Throws FormatError. A date more than a century away becomes the earliest time.
DateTime ParseExactUtcString(std::string_view text, std::string_view format);

/// A text without a zone is taken as local time.
std::optional<DateTime> TryParseLocalString(std::string_view text);
std::optional<DateTime> TryParseExactLocalString(std::string_view text, std::string_view format);
DateTime ParseExactLocalString(std::string_view text, std::string_view format, DateTime defaultValue);
/// Throws FormatError.
DateTime ParseExactLocalString(std::string_view text, std::string_view format);

bool CheckIfExactlyFormatted(std::string_view text, std::string_view format);

/// What follows each field.
struct TimeUnits {
    std::string_view Day;
    std::string_view Hour;
    std::string_view Minute;
    std::string_view Second;
};

/// Fields have at least two digits and the first never wraps. A negative count gives the empty text.
std::string ToFormattedTime_ddhhmmss(int timeSec, std::string_view separator, const TimeUnits& units = {});
std::string ToFormattedTime_ddhhmm(int timeSec, std::string_view separator, const TimeUnits& units = {});
std::string ToFormattedTime_hhmmss(int timeSec, std::string_view separator, const TimeUnits& units = {});
std::string ToFormattedTime_hhmm(int timeSec, std::string_view separator, const TimeUnits& units = {});
std::string ToFormattedTime_mmss(int timeSec, std::string_view separator, const TimeUnits& units = {});
/// The two largest fields that the count needs.
std::string ToFormattedTime(int timeSec, std::string_view separator, const TimeUnits& units = {});

}  // namespace qm::DateTimeUtil
