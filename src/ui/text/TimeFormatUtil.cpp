/*
 * Words a span of time as one unit, as two neighbouring units or as a clock, through localized
 * terms with an English pattern in reserve. Each Unit constant ties a length in ticks to its
 * token, terms and fallbacks. Apart from the clock, functions that take a TimeSpan pick units and
 * counts, then pass plain numbers on to FormatSingleUnit or FormatPair, where the term is looked
 * up and the fallback chosen.
 */
#include "ui/text/TimeFormatUtil.h"

#include <algorithm>

#include "ui/text/ScriptLocalization.h"

namespace qm::TimeFormatUtil {
namespace {

struct Unit {
    std::int64_t Ticks;
    std::string_view Token;
    std::string_view Term;
    std::string_view Fallback;
    std::string_view ElapsedTerm;
    std::string_view ElapsedFallback;

    // Counts whole units in the entire span, not what a larger unit leaves over: 26 hours is 26
    // for Hour.
    int CountIn(TimeSpan span) const { return static_cast<int>(std::max<std::int64_t>(span.Ticks(), 0) / Ticks); }
};

constexpr Unit Day{TimeSpan::TicksPerDay, "DAY", "TimeFormat/D", "{0}d", "TimeFormat/AgoD", "{0}d ago"};
constexpr Unit Hour{TimeSpan::TicksPerHour, "HOUR", "TimeFormat/H", "{0}h", "TimeFormat/AgoH", "{0}h ago"};
constexpr Unit Minute{TimeSpan::TicksPerMinute, "MINUTE", "TimeFormat/M", "{0}m", "TimeFormat/AgoM", "{0}m ago"};
constexpr Unit Second{TimeSpan::TicksPerSecond, "SECOND", "TimeFormat/S", "{0}s", "TimeFormat/AgoS", "{0}s ago"};

Unit LargestUnitOf(TimeSpan span) {
    // The order from large to small decides: 90 minutes stops at Hour with a count of 1. Less than
    // a minute, zero included, falls through to Second.
    for (const Unit& unit : {Day, Hour, Minute}) {
        if (unit.CountIn(span) > 0) return unit;
    }
    return Second;
}

std::string FormatPair(std::string_view term, const Unit& large, int largeCount, const Unit& small, int smallCount) {
    const std::string text = Localize(term, {{large.Token, largeCount}, {small.Token, smallCount}});
    // The fallback joins both units' own patterns, so 2 and 5 of Day and Hour give "2d 5h" when
    // the pair's term has no text.
    return text.empty() ? FormatText(large.Fallback, largeCount) + " " + FormatText(small.Fallback, smallCount) : text;
}

}  // namespace

std::string FormatRemainingTime(TimeSpan remaining) {
    remaining = std::max(remaining, TimeSpan::Zero());
    // The smaller unit stays even at zero, so exactly two days falls back to "2d 0h".
    if (remaining.Days() > 0) return FormatDaysHours(remaining.Days(), remaining.Hours());
    if (remaining.Hours() > 0) return FormatHoursMinutes(remaining.Hours(), remaining.Minutes());
    return FormatMinutesSeconds(remaining.Minutes(), remaining.Seconds());
}

std::string FormatRemainingTimeClockUnderHour(TimeSpan remaining) {
    if (Hour.CountIn(remaining) > 0) return FormatRemainingTime(remaining);
    // Less than an hour is left, so the minute count stays below 60. CountIn already turns a
    // negative span into 0, but Seconds needs its own floor.
    return FormatText("{0:00}:{1:00}", Minute.CountIn(remaining), std::max(remaining.Seconds(), 0));
}

std::string FormatRemainingTimeLargestUnit(TimeSpan remaining) {
    const Unit unit = LargestUnitOf(remaining);
    return FormatSingleUnit(unit.Term, unit.Token, unit.CountIn(remaining), unit.Fallback);
}

std::string FormatElapsedTimeLargestUnit(TimeSpan elapsed) {
    const Unit unit = LargestUnitOf(elapsed);
    return FormatSingleUnit(unit.ElapsedTerm, unit.Token, unit.CountIn(elapsed), unit.ElapsedFallback);
}

std::string FormatDays(int days) {
    return FormatSingleUnit(Day.Term, Day.Token, days, Day.Fallback);
}

std::string FormatDaysHours(int days, int hours) {
    return FormatPair("TimeFormat/DH", Day, days, Hour, hours);
}

std::string FormatHoursMinutes(int hours, int minutes) {
    return FormatPair("TimeFormat/HM", Hour, hours, Minute, minutes);
}

std::string FormatMinutesSeconds(int minutes, int seconds) {
    return FormatPair("TimeFormat/MS", Minute, minutes, Second, seconds);
}

std::string FormatSingleUnit(std::string_view term, std::string_view token, int value,
                             std::string_view fallbackFormat) {
    const std::string text = Localize(term, {{token, value}});
    return text.empty() ? FormatText(fallbackFormat, value) : text;
}

}  // namespace qm::TimeFormatUtil
