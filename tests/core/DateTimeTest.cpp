/*
 * Checks how DateTime parses, formats, follows the calendar and saturates. The fixture swaps the
 * process-wide Clock for a virtual one at 20:00 UTC on 9 March 2026 with a local offset of nine
 * hours, so local results already fall on 10 March. Tests of plain DateTime values do without it.
 */
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

#include "core/time/Clock.h"

namespace qm {
namespace {

class DateTimeInSeoul : public testing::Test {
protected:
    DateTimeInSeoul() { Clock::UseVirtual(DateTime::Utc(2026, 3, 9, 20), TimeSpan::FromHours(9)); }
    // The clock is shared by the whole process, so a virtual one left behind would reach later
    // tests.
    ~DateTimeInSeoul() override { Clock::UseSystem(); }
};

TEST_F(DateTimeInSeoul, ParsesEveryStoredForm) {
    // A fraction is cut, not rounded, to seven digits. The offset -01:30 turns 14:05:09 into
    // 15:35:09 UTC, which is 00:35:09 the next day at +09:00.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29", "2024-02-29T00:00:00.0000000"},
        {" 2026/3/9 4:05 ", "2026-03-09T04:05:00.0000000"},
        {"2026-03-09T14:05:09.123456789Z", "2026-03-09T14:05:09.1234567Z"},
        {"2026-03-09T14:05:09-01:30", "2026-03-10T00:35:09.0000000+09:00"},
        {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateTime::TryParse(text).value().ToRoundTrip(), expected);
    for (const char* text : {"", "2026-02-29", "0000-01-01", "2026-03-09T24:00", "2026-03-09T", "2026-03-09 1:02 x"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
    EXPECT_EQ(DateTime::TryParseUtc("2026-03-10T05:00:00+09:00"), Clock::UtcNow());
    EXPECT_EQ(DateTime::TryParseHttp("Mon, 09 Mar 2026 20:00:00 GMT"), Clock::UtcNow());
    EXPECT_EQ(DateTime::TryParseExact("20260309", "yyyyMMdd"), Clock::UtcNow().Date());
    EXPECT_FALSE(DateTime::TryParseExact("2026-3-9", "yyyy-MM-dd"));
}

TEST_F(DateTimeInSeoul, FormatsPatterns) {
    // hh counts twelve hours, so 20 becomes 08.
    EXPECT_EQ(Clock::UtcNow().Format("yyyyMMddhhmmss"), "20260309080000");
    EXPECT_EQ(Clock::UtcNow().Format("yyyy-MM-dd'T'HH:mm:ss'Z'"), "2026-03-09T20:00:00Z");
    EXPECT_EQ(Clock::UtcNow().Format("r"), "Mon, 09 Mar 2026 20:00:00 GMT");
    EXPECT_EQ(Clock::Now().ToIso(), "2026-03-10T05:00:00+09:00");
}

TEST_F(DateTimeInSeoul, ChangingTheDateLeavesTheMonotonicClockAlone) {
    const Stopwatch watch;
    Clock::Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(Clock::Now().ToUnixSeconds(), 1'773'086'490);
    // Setting the date back six years must not touch the stopwatch, which still reads the 90
    // seconds advanced above.
    Clock::SetUtcNow(DateTime::Utc(2020, 1, 1));
    EXPECT_EQ(watch.ElapsedMilliseconds(), 90'000);
}

TEST(DateTime, KnowsTheCalendar) {
    // An ISO week belongs to the year of its Thursday: Sunday 3 January 2021 shares a week with
    // Thursday 31 December 2020.
    EXPECT_EQ(DateTime(2021, 1, 3).Week(), (IsoWeek{2020, 53}));
    EXPECT_EQ(DateTime(2024, 12, 30).Week(), (IsoWeek{2025, 1}));
    EXPECT_EQ(DateTime(2024, 1, 31, 6).AddMonths(1), DateTime(2024, 2, 29, 6));
    EXPECT_EQ(DateTime::MinValue().Weekday(), DayOfWeek::Monday);
}

TEST(DateTime, AbsurdAmountsStopAtTheEnds) {
    EXPECT_EQ(DateTime(2026, 1, 1).AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2026, 1, 1) - TimeSpan::MaxValue(), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::MaxValue());
}

}  // namespace
}  // namespace qm
