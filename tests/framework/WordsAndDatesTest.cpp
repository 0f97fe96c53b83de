/*
 * Compares Korean particle choice, calendar spans and the writing of second counts with fixed
 * answers; the tests share no state.
 */
#include <gtest/gtest.h>

#include "framework/utils/DateTimeUtil.h"
#include "framework/utils/KoreanUtil.h"

namespace qm {
namespace {

using namespace DateTimeUtil;

TEST(KoreanUtil, ChoosesTheParticleThatFits) {
    // 서울 ends in ㄹ and so takes 로, where 부산 takes 으로. With no word before it a marker gives its
    // consonant form, and a bare (이) is no marker and stays.
    EXPECT_EQ(KoreanUtil::ValidateJosa("(은)는 철수(이)가 민준(와)과 서울(으)로 부산(으)로 7(을)를 (이)"),
              "은 철수가 민준과 서울로 부산으로 7를 (이)");
    EXPECT_EQ(KoreanUtil::ValidateJosaForRichText("<b>민준</b>(이)가 민준</b></i>(이)가"),
              "<b>민준</b>이 민준</b></i>가");
    EXPECT_EQ(KoreanUtil::ValidateJosaForRichText("<b>(이)가"), "<b>이");
}

TEST(DateTimeUtil, TheSameWeekOfAnotherYearIsAnotherWeek) {
    EXPECT_FALSE(IsSameWeek({2025, 1, 1}, {2026, 1, 1}));
    // March 8, 2026 is a Sunday, so a week runs from Sunday to Saturday.
    EXPECT_TRUE(IsSameWeek({2026, 3, 8}, {2026, 3, 14, 23}));
    EXPECT_FALSE(IsSameWeek({2026, 3, 14}, {2026, 3, 15}));
    EXPECT_EQ(GetRemainingTimeUntilThisNextWeek({2026, 3, 14, 23}), TimeSpan::FromHours(1));
    EXPECT_EQ(GetRemainingTimeUntilNextMonth({2026, 12, 31}), TimeSpan::FromDays(1));
    EXPECT_EQ(ParseExactUtcString("90000101", "yyyyMMdd"), DateTime::MinValue());
}

TEST(DateTimeUtil, WritesSecondCounts) {
    // 93,784 is 86,400 + 2 × 3,600 + 3 × 60 + 4.
    EXPECT_EQ(ToFormattedTime_ddhhmmss(93'784, ":"), "01:02:03:04");
    EXPECT_EQ(ToFormattedTime_mmss(93'784, ":"), "1563:04");
    // At most two units are written, starting from the largest that is not zero.
    EXPECT_EQ(ToFormattedTime(93'784, ":", {"d", "h", "m", "s"}), "01d:02h");
    EXPECT_EQ(ToFormattedTime(3599, " ", {"d", "h", "m", "s"}), "59m 59s");
    EXPECT_EQ(ToFormattedTime(-1, ":"), "");
}

}  // namespace
}  // namespace qm
