#pragma once

#include <string>
#include <string_view>

#include "core/time/TimeSpan.h"

/// Spans of time in the player's language. Units are cut off, never rounded up, and a negative span counts as none.
namespace qm::TimeFormatUtil {

/// Two units: "2d 5h", "3h 20m", "4m 9s".
std::string FormatRemainingTime(TimeSpan remaining);
/// The same, but "04:09" under an hour.
std::string FormatRemainingTimeClockUnderHour(TimeSpan remaining);
/// "2d"
std::string FormatRemainingTimeLargestUnit(TimeSpan remaining);
/// "2d ago"
std::string FormatElapsedTimeLargestUnit(TimeSpan elapsed);

std::string FormatDays(int days);
std::string FormatDaysHours(int days, int hours);
std::string FormatHoursMinutes(int hours, int minutes);
std::string FormatMinutesSeconds(int minutes, int seconds);
/// `fallbackFormat`, such as "{0}d", serves when the term has no text.
std::string FormatSingleUnit(std::string_view term, std::string_view token, int value, std::string_view fallbackFormat);

}  // namespace qm::TimeFormatUtil
