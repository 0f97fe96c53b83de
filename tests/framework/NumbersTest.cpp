/*
 * Pins down the numeric helpers: easing curves, BigNumber arithmetic and notation, and the parsing
 * and formatting of text. The curves are checked three ways, from loose to strict: sane ends and
 * no jump for each style, a few values that can be worked out by hand, then exact bits for the
 * whole table. An Ease is called with the time, the start, the change and the duration, so (t, 0,
 * 1, 1) gives the bare fraction. The remaining tests compare written forms and the errors thrown
 * for bad input.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "framework/utils/BigNumber.h"
#include "framework/utils/EaseMethods.h"
#include "framework/utils/TextUtil.h"

namespace qm {
namespace {

using EaseMethods::GetEase;

TEST(Easing, EveryCurveRunsFromItsStartToItsEndWithoutAJump) {
    // Relies on the styles being numbered without gaps from 0 and on StrongEaseOutIn being the
    // last. A style added after it would go untested.
    for (int style = 0; style <= static_cast<int>(EaseType::StrongEaseOutIn); ++style) {
        const Ease& ease = GetEase(static_cast<EaseType>(style));
        EXPECT_NEAR(ease(0, 5, 10, 2), 5, 1e-4) << style;
        // The tolerance is wider here than at the start because an exponential curve can stop
        // short: ExpoEaseIn is 2^(10(t-1)) - 0.001, which ends at 0.999 of the change, so at 14.99
        // instead of 15.
        EXPECT_NEAR(ease(2, 5, 10, 2), 15, 0.011) << style;
        // Compares the middle with a moment just before it, since the InOut and OutIn curves are
        // joined from two halves there.
        EXPECT_NEAR(ease(0.99999f, 5, 10, 2), ease(1, 5, 10, 2), 0.05) << style;
    }
    // A number that names no style gives an empty Ease, which tests as false, and not an
    // exception.
    EXPECT_FALSE(GetEase(static_cast<EaseType>(48)));
}

TEST(Easing, CurvesHaveTheirKnownValues) {
    using enum EaseType;
    // Each row is a style, a time and the expected fraction. CubicEaseOut at 0.5 is 1 - 0.5^3 =
    // 0.875. QuadEaseOutIn at 0.25 is halfway through its first half, so it is half of QuadEaseOut
    // at 0.5: 0.75 / 2 = 0.375. BackEaseIn is negative because it first draws back behind the
    // start.
    const std::tuple<EaseType, float, float> cases[] = {
        {AnimationCurve, 0.3f, 0.3f},      {BackEaseIn, 0.5f, -0.0877f},        {BackEaseInOut, 0.25f, -0.09968f},
        {BounceEaseOut, 0.5f, 0.765625f},  {CubicEaseOut, 0.5f, 0.875f},        {QuadEaseOutIn, 0.25f, 0.375f},
        {ExpoEaseIn, 0.5f, 0.03025f},      {ExpoEaseOut, 0.5f, 0.96875f},       {ElasticEaseOut, 0.1f, 1.25f},
        {QuartEaseInOut, 0.75f, 0.96875f}, {ElasticEaseInOut, 0.75f, 0.98803f}, {StrongEaseIn, 0.5f, 0.03125f},
    };
    for (const auto& [style, t, expected] : cases) {
        EXPECT_NEAR(GetEase(style)(t, 0, 1, 1), expected, 1e-4) << static_cast<int>(style);
    }
    // Amplitude 2 and period 0.4 in place of the defaults. At 0.1 the decay is 2^-1 and the sine
    // stands at 60 degrees, so the value is 1 + 2 * 0.5 * 0.86603.
    EXPECT_NEAR(EaseMethods::ElasticEase(ElasticEaseOut, 2, 0.4f)(0.1f, 0, 1, 1), 1.86603f, 1e-4);
}

/// The same float to the last bit, or both not a number.
bool IsSameFloat(float value, float expected) {
    // NaN needs its own branch because it has many bit patterns. Comparing bits instead of using
    // == also tells 0 from -0.
    return std::isnan(expected) ? std::isnan(value)
                                : std::bit_cast<uint32_t>(value) == std::bit_cast<uint32_t>(expected);
}

/// Every curve's figures as they stand, from -1 by 3 over 2 seconds, read at these fractions of the time: the curves
/// are not held to their ends, so the last one reads them past the end, where a circle has no value.
TEST(Easing, EveryCurveKeepsItsFiguresToTheLastBit) {
    using enum EaseType;
    constexpr float At[] = {0.1f, 0.32f, 0.5f, 0.7f, 0.95f, 1.2f};
    // Expected from CircleEaseIn and CircleEaseOutIn at 1.2, where the square root gets a negative
    // argument: 1 - 1.2^2 for the first.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    using Row = std::pair<EaseType, std::array<float, std::size(At)>>;
    const auto check = [&](const Ease& ease, const Row& row, std::string_view shape) {
        for (size_t i = 0; i < std::size(At); ++i) {
            // The fractions are scaled by the duration of 2, so 0.1 is read at 0.2 seconds. Linear
            // then gives -1 + 3 * 0.1 = -0.7, the first figure of the table.
            const float value = ease(At[i] * 2, -1, 3, 2);
            // Nine significant digits are enough to restore a float exactly, so a printed value
            // can be compared with the table as it is.
            EXPECT_TRUE(IsSameFloat(value, row.second[i]))
                << static_cast<int>(row.first) << shape << " at " << At[i] << ": " << fmt::format("{:.9g}", value);
        }
    };
    // Some relations help when a row has to change: the InOut and OutIn rows read 0.5 at the
    // middle, which is -1 + 3 / 2; the Strong rows equal the Quint rows; AnimationCurve equals
    // Linear. The figures depend on the order of the float operations, so even an algebraically
    // equal rewrite of a curve can alter the last digits.
    const Row standard[] = {
        {Linear, {-0.699999988f, -0.0400000215f, 0.5f, 1.0999999f, 1.8499999f, 2.60000014f}},
        {AnimationCurve, {-0.699999988f, -0.0400000215f, 0.5f, 1.0999999f, 1.8499999f, 2.60000014f}},
        {BackEaseIn, {-1.04294264f, -1.25714922f, -1.26309252f, -0.721396863f, 1.34177327f, 5.65416574f}},
        {BackEaseOut, {0.226484299f, 1.81204224f, 2.26309252f, 2.24059868f, 2.01174879f, 2.26902771f}},
        {BackEaseInOut, {-1.11255562f, -1.18073654f, 0.5f, 2.23650026f, 2.03353119f, 2.96789026f}},
        {BackEaseOutIn, {0.0587031841f, 0.641719699f, 0.5f, 0.350972474f, 1.38675785f, 6.61705971f}},
        {BounceEaseIn, {-0.9643749f, -0.660699844f, -0.296875f, -0.0418752432f, 1.94328117f, 1.09249973f}},
        {BounceEaseOut, {-0.773124814f, 1.32319975f, 1.296875f, 1.79187489f, 1.95359373f, 3.32000065f}},
        {BounceEaseInOut, {-0.909999967f, -0.970150113f, 0.5f, 1.86500025f, 1.98218751f, 4.22750092f}},
        {BounceEaseOutIn, {-0.546249986f, 0.226399899f, 0.5f, 0.841250062f, 1.88656235f, 0.184999049f}},
        {CircleEaseIn, {-0.984962285f, -0.842252672f, -0.598076165f, -0.142428577f, 1.0632503f, NaN}},
        {CircleEaseOut, {0.307669878f, 1.19963646f, 1.59807611f, 1.8618176f, 1.99624753f, 1.93938756f}},
        {CircleEaseInOut, {-0.96969378f, -0.65256238f, 0.5f, 1.69999981f, 1.99248123f, 1.87477255f}},
        {CircleEaseOutIn, {-0.100000024f, 0.399428368f, 0.5f, 0.625227213f, 1.34616506f, NaN}},
        {CubicEaseIn, {-0.996999979f, -0.901696026f, -0.625f, 0.0290000439f, 1.57212496f, 4.18400049f}},
        {CubicEaseOut, {-0.186999738f, 1.05670404f, 1.625f, 1.91899991f, 1.99962497f, 2.02400017f}},
        {CubicEaseInOut, {-0.987999976f, -0.606784046f, 0.5f, 1.67599988f, 1.99850011f, 2.09600019f}},
        {CubicEaseOutIn, {-0.268000007f, 0.430016041f, 0.5f, 0.595999956f, 1.5934999f, 4.61600113f}},
        {ElasticEaseIn, {-0.994140625f, -1.00281417f, -1.046875f, -0.625f, 0.0606592894f, -6.99999285f}},
        {ElasticEaseOut, {2.75000048f, 1.70176721f, 2.046875f, 2.01171875f, 1.99792838f, 1.99926758f}},
        {ElasticEaseInOut, {-0.998982549f, -0.961773336f, 0.5f, 1.92818332f, 1.99707031f, 1.9999299f}},
        {ElasticEaseOutIn, {0.687500238f, 0.488114715f, 0.5f, 0.5234375f, 0.124999642f, -11.5000496f}},
        {ExpoEaseIn, {-0.997140646f, -0.976077378f, -0.909250021f, -0.628000021f, 1.11832023f, 10.9970045f}},
        {ExpoEaseOut, {0.500000358f, 1.67354345f, 1.90625f, 1.9765625f, 1.99585676f, 1.99926758f}},
        {ExpoEaseInOut, {-0.994140625f, -0.876296163f, 0.5f, 1.90625f, 1.99707031f, 1.99990845f}},
        {ExpoEaseOutIn, {0.125f, 0.482237697f, 0.5f, 0.52193749f, 1.24849987f, 24.4985161f}},
        {QuadEaseIn, {-0.970000029f, -0.692800045f, -0.25f, 0.469999909f, 1.70749998f, 3.32000017f}},
        {QuadEaseOut, {-0.429999828f, 0.612799883f, 1.25f, 1.73000002f, 1.99250007f, 1.87999988f}},
        {QuadEaseInOut, {-0.939999998f, -0.38560003f, 0.5f, 1.46000004f, 1.98500013f, 1.75999975f}},
        {QuadEaseOutIn, {-0.460000038f, 0.305600047f, 0.5f, 0.74000001f, 1.71499991f, 3.44000053f}},
        {QuartEaseIn, {-0.99970001f, -0.968542695f, -0.8125f, -0.279700041f, 1.44351864f, 5.22080088f}},
        {QuartEaseOut, {0.0317002535f, 1.35855865f, 1.8125f, 1.97570014f, 1.99998116f, 1.99519992f}},
        {QuartEaseInOut, {-0.997600019f, -0.748341799f, 0.5f, 1.80559993f, 1.99985003f, 1.96160007f}},
        {QuartEaseOutIn, {-0.114400029f, 0.474805713f, 0.5f, 0.538399994f, 1.48414993f, 6.26240158f}},
        {QuintEaseIn, {-0.999970019f, -0.98993367f, -0.90625f, -0.495790005f, 1.32134271f, 6.46496201f}},
        {QuintEaseOut, {0.228530169f, 1.56381989f, 1.90625f, 1.99270988f, 1.99999905f, 2.00095987f}},
        {QuintEaseInOut, {-0.999520004f, -0.838938713f, 0.5f, 1.88335991f, 1.99998498f, 2.01536012f}},
        {QuintEaseOutIn, {0.00848007202f, 0.49093008f, 0.5f, 0.515359998f, 1.38573492f, 8.56736279f}},
        {SineEaseIn, {-0.963065088f, -0.628919959f, -0.121320307f, 0.638028383f, 1.76462269f, 2.92705154f}},
        {SineEaseOut, {-0.530696571f, 0.445260763f, 1.12132025f, 1.67301965f, 1.99075198f, 1.85316944f}},
        {SineEaseInOut, {-0.92658484f, -0.303740144f, 0.5f, 1.38167787f, 1.98153257f, 1.7135253f}},
        {SineEaseOutIn, {-0.536474586f, 0.26649189f, 0.5f, 0.786474466f, 1.76534832f, 2.8816781f}},
        {StrongEaseIn, {-0.999970019f, -0.98993367f, -0.90625f, -0.495790005f, 1.32134271f, 6.46496201f}},
        {StrongEaseOut, {0.228530169f, 1.56381989f, 1.90625f, 1.99270988f, 1.99999905f, 2.00095987f}},
        {StrongEaseInOut, {-0.999520004f, -0.838938713f, 0.5f, 1.88335991f, 1.99998498f, 2.01536012f}},
        {StrongEaseOutIn, {0.00848007202f, 0.49093008f, 0.5f, 0.515359998f, 1.38573492f, 8.56736279f}},
    };
    for (const Row& row : standard) check(GetEase(row.first), row, "");
    // With an overshoot of 2.5, and an amplitude of 4 with a period of 0.5.
    const Row shaped[] = {
        {BackEaseIn, {-1.06449997f, -1.42393601f, -1.5625f, -1.07349992f, 1.2336874f, 6.34400129f}},
        {BackEaseOut, {0.420500398f, 2.16646385f, 2.5625f, 2.3915f, 2.01743746f, 2.38400006f}},
        {BackEaseInOut, {-1.171f, -1.45004797f, 0.5f, 2.4994998f, 2.04996872f, 3.37700081f}},
        {BackEaseOutIn, {0.212000012f, 0.741055965f, 0.5f, 0.236000001f, 1.28974986f, 7.55600262f}},
        {ElasticEaseIn, {-1.00777769f, -1.02836776f, -0.90624994f, -0.569586396f, 1.43478703f, 12.7732592f}},
        {ElasticEaseOut, {3.99109173f, 2.34398007f, 1.90625f, 1.97309923f, 1.9952445f, 1.99915934f}},
        {ElasticEaseInOut, {-0.993274808f, -1.07485604f, 0.5f, 2.02724767f, 2.00085163f, 2.00002646f}},
        {ElasticEaseOutIn, {-0.497534454f, 0.500350714f, 0.5f, 0.51509434f, 0.983018637f, 15.9568691f}},
    };
    for (const Row& row : shaped) {
        // Works because the Back styles are numbered before the Elastic ones, and the table holds
        // no others.
        const bool isBack = row.first <= BackEaseOutIn;
        check(isBack ? EaseMethods::BackEase(row.first, 2.5f) : EaseMethods::ElasticEase(row.first, 4, 0.5f), row,
              " shaped");
    }
}

TEST(BigNumber, CalculatesAndWrites) {
    // The second argument counts thousands and is written as letters: 1 is a, 4 is d, 27 is aa.
    // Sums carry, so 999 + 1 becomes 1a, and 0.5 thousand is written as 500. Values below zero
    // become 0, both when made and when subtracted. Adding 1a to 1d leaves 1d, since a billionth
    // part does not show. Fewer decimals are written for larger figures: 1.234a but 12b.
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
    // Letters count in base 26 with A as 1 and no zero: A gives 1 * 26 and Z adds 26.
    EXPECT_EQ(BigNumber::GetConvertedExponent("AZ"), 52);
    // A quotient too large for the result is held at the largest float and does not become
    // infinity.
    EXPECT_EQ(BigNumber::MaxValue / BigNumber::One, std::numeric_limits<float>::max());
    EXPECT_THROW(BigNumber::One / 0.0, DivideByZeroError);
}

TEST(TextUtil, ReadsDecimalCommasAndWritesSizes) {
    EXPECT_EQ(TextUtil::ParseFloat("1,5"), 1.5f);
    // With both marks present the comma is not taken for a thousands separator; the text is
    // refused.
    EXPECT_THROW(TextUtil::ParseFloat("1,000.5"), FormatError);
    // The form read is a number, one underscore and an exponent. These have no underscore, one too
    // many, and no number in front.
    for (const char* text : {"15", "1_2_3", "x_1"}) {
        EXPECT_THROW(TextUtil::ParseBigNum(text), BigNumberStringParseException) << text;
    }
    // The shape is right here, but the exponent is negative, which is a different error.
    EXPECT_THROW(TextUtil::ParseBigNum("1.5_-1"), OutOfRangeError);
    EXPECT_EQ(FileSizeUtil::FormatFileSize(1023), "1023B");
    // Units step by 1024: 1536 / 1024 = 1.5. The last size is 5 * 1024^3, which does not fit in 32
    // bits.
    EXPECT_EQ(FileSizeUtil::FormatFileSize(1536), "1.5KB");
    EXPECT_EQ(FileSizeUtil::FormatFileSize(5'368'709'120), "5.00GB");
}

}  // namespace
}  // namespace qm
