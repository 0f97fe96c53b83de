#include <gtest/gtest.h>

#include "framework/utils/BigNumber.h"
#include "framework/utils/EaseMethods.h"
#include "framework/utils/TextUtil.h"

namespace qm {
namespace {

using EaseMethods::GetEase;

TEST(Easing, EveryCurveRunsFromItsStartToItsEndWithoutAJump) {
    for (int style = 0; style <= static_cast<int>(EaseType::StrongEaseOutIn); ++style) {
        const Ease& ease = GetEase(static_cast<EaseType>(style));
        EXPECT_NEAR(ease(0, 5, 10, 2), 5, 1e-4) << style;
        EXPECT_NEAR(ease(2, 5, 10, 2), 15, 0.011) << style;
        EXPECT_NEAR(ease(0.99999f, 5, 10, 2), ease(1, 5, 10, 2), 0.05) << style;
    }
    EXPECT_FALSE(GetEase(static_cast<EaseType>(48)));
}

TEST(Easing, CurvesHaveTheirKnownValues) {
    using enum EaseType;
    const std::tuple<EaseType, float, float> cases[] = {
        {AnimationCurve, 0.3f, 0.3f},      {BackEaseIn, 0.5f, -0.0877f},        {BackEaseInOut, 0.25f, -0.09968f},
        {BounceEaseOut, 0.5f, 0.765625f},  {CubicEaseOut, 0.5f, 0.875f},        {QuadEaseOutIn, 0.25f, 0.375f},
        {ExpoEaseIn, 0.5f, 0.03025f},      {ExpoEaseOut, 0.5f, 0.96875f},       {ElasticEaseOut, 0.1f, 1.25f},
        {QuartEaseInOut, 0.75f, 0.96875f}, {ElasticEaseInOut, 0.75f, 0.98803f}, {StrongEaseIn, 0.5f, 0.03125f},
    };
    for (const auto& [style, t, expected] : cases) {
        EXPECT_NEAR(GetEase(style)(t, 0, 1, 1), expected, 1e-4) << static_cast<int>(style);
    }
    EXPECT_NEAR(EaseMethods::ElasticEase(ElasticEaseOut, 2, 0.4f)(0.1f, 0, 1, 1), 1.86603f, 1e-4);
}

TEST(BigNumber, CalculatesAndWrites) {
    const std::pair<BigNumber, const char*> cases[] = {
        {BigNumber(1500), "1.5a"},      {BigNumber(0.5, 1), "500"},
        {BigNumber(-3, 4), "0"},        {BigNumber(1.2345, 1), "1.234a"},
        {BigNumber(12.34, 2), "12b"},   {BigNumber(1, 27), "1aa"},
        {BigNumber(999) + 1, "1a"},     {BigNumber(1, 1) + BigNumber(1, 4), "1d"},
        {BigNumber(5) - 7, "0"},        {BigNumber(1, 1) - 500, "500"},
        {BigNumber(1, 1) / 4.0, "250"}, {TextUtil::ParseBigNum(BigNumber(1.5, 3).ToInvariantString()), "1.5c"},
    };
    for (const auto& [number, expected] : cases) EXPECT_EQ(number.ToString(), expected);
    EXPECT_EQ(BigNumber(500).GetProportion(BigNumber::Thousand), 0.5);
    EXPECT_EQ(BigNumber::GetConvertedExponent("AZ"), 52);
    EXPECT_EQ(BigNumber::MaxValue / BigNumber::One, std::numeric_limits<float>::max());
    EXPECT_THROW(BigNumber::One / 0.0, DivideByZeroError);
}

TEST(TextUtil, ReadsDecimalCommasAndWritesSizes) {
    EXPECT_EQ(TextUtil::ParseFloat("1,5"), 1.5f);
    EXPECT_THROW(TextUtil::ParseFloat("1,000.5"), FormatError);
    for (const char* text : {"15", "1_2_3", "x_1"}) {
        EXPECT_THROW(TextUtil::ParseBigNum(text), BigNumberStringParseException) << text;
    }
    EXPECT_THROW(TextUtil::ParseBigNum("1.5_-1"), OutOfRangeError);
    EXPECT_EQ(FileSizeUtil::FormatFileSize(1023), "1023B");
    EXPECT_EQ(FileSizeUtil::FormatFileSize(1536), "1.5KB");
    EXPECT_EQ(FileSizeUtil::FormatFileSize(5'368'709'120), "5.00GB");
}

}  // namespace
}  // namespace qm
