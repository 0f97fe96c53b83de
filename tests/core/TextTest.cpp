/*
 * Checks splitting, number parsing, Unicode conversion and formatting at their edge cases. The
 * parsers answer faulty input with an empty result, while FormatText gives back a faulty pattern
 * unchanged.
 */
#include <gtest/gtest.h>

#include "core/text/Format.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

TEST(Text, TrimsSplitsAndReplaces) {
    EXPECT_EQ(Trim("\u3000 고양이 \u00A0\n"), "고양이");
    EXPECT_EQ(Join(Split("a,,b,", ','), "|"), "a||b|");
    EXPECT_EQ(Join(SplitAny(" a; ,b", ",;", {.Trim = true, .SkipEmpty = true}), "|"), "a|b");
    // Replacements are not scanned again, or this would not end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_TRUE(EqualsIgnoreCase("Éclair", "éCLAIR"));
}

TEST(Text, ParsesOnlyWholeFiniteNumbers) {
    EXPECT_EQ(ParseInt(" +42 "), 42);
    EXPECT_EQ(ParseDouble("-1.5e2"), -150.0);
    for (const char* text : {"", "+-1", "1.0", "2147483648", "1 2"}) EXPECT_FALSE(ParseInt(text)) << text;
    for (const char* text : {"nan", "inf", "1,5", "1e99"}) EXPECT_FALSE(ParseFloat(text)) << text;
}

TEST(Text, CountsUtf16AndSurvivesBrokenUtf8) {
    EXPECT_EQ(Utf16Length("a냥🐱"), 4);
    // The cat takes two UTF-16 units. A cut at 3 would halve the pair, so it is dropped whole.
    EXPECT_EQ(TruncateUtf16("a냥🐱", 3), "a냥");
    EXPECT_EQ(FromUtf16(ToUtf16("a냥🐱")), "a냥🐱");
    // C0 and AF are each replaced on their own, while the cut-off F0 9F gives a single mark.
    EXPECT_EQ(DecodeUtf8("\xC0\xAFz\xF0\x9F"), U"\uFFFD\uFFFDz\uFFFD");
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
    EXPECT_EQ(NormalizeNfc("\u1102\u1163\u11BCe\u0301"), "냥\u00E9");
}

TEST(Text, FormatsNumbers) {
    // Ties are judged on the decimal digits: as a double 2.675 lies just below the tie, yet it
    // gives 2.68. A negative that rounds to zero loses its sign.
    const std::tuple<FormatArg, const char*, const char*> cases[] = {
        {-1234567, "N0", "-1,234,567"},
        {999.5, "N0", "1,000"},
        {INT64_MIN, "N0", "-9,223,372,036,854,775,808"},
        {2.675, "F2", "2.68"},
        {-0.04f, "F1", "0.0"},
        {1e-7, "0.###", "0"},
        {1.25f, "0.#", "1.3"},
        {3.0, "0.#", "3"},
        {1e20, "0", "100000000000000000000"},
        {7, "00", "07"},
        {-42, "D4", "-0042"},
        {255, "X4", "00FF"},
        {0.256, "0.0%", "25.6%"},
        {0.1f, "", "0.1"},
        {1234.5, "#,0.00", "1,234.50"},
    };
    for (const auto& [number, pattern, expected] : cases) EXPECT_EQ(FormatNumber(number, pattern), expected);
}

TEST(Text, PatternsFromOutsideCannotDoHarm) {
    EXPECT_EQ(FormatText("{1:00}:{0,3}|{{{0}}} {2}", 5, 7, true), "07:  5|{5} True");
    // Inserted text is not read as a pattern.
    EXPECT_EQ(FormatText("{0} {1}", "{1}", "x"), "{1} x");
    for (const char* pattern : {"{", "}", "{}", "{1}", "{-1}", "{name}", "{0,999999999}", "{0"}) {
        EXPECT_EQ(FormatText(pattern, 1), pattern);
        EXPECT_FALSE(TryFormatText(pattern, std::array{FormatArg(1)}));
    }
    // The precision comes from the pattern, which must not be able to demand a billion digits.
    EXPECT_LT(FormatText("{0:F999999999}", 1).size(), 20u);
}

}  // namespace
}  // namespace qm
