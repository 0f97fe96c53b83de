/*
 * Pins the exact words and numbers the text helpers give for times, counts, prices, unlock levels,
 * cat names and the first-entry flag. Table-driven cases format one input through several helpers
 * or languages and compare the result with a full literal. The language set through
 * Localization::SetLanguage is shared state that later calls read, so a case that depends on it
 * sets it just before formatting.
 */
#include "engine/text/Localization.h"
#include "logic/text/LocalizeExtensions.h"
#include "support/EngineTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/text/CatNameInputRules.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/LanguageCodeUtil.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/ShopDisplayUtil.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {
namespace {

using Wording = EngineTest;

TEST_F(Wording, TimesChangeUnitAtTheWholeHourAndDay) {
    struct Case {
        int Seconds;
        const char* Expected;
    };
    // The rows sit on the edges: -5 is held at zero, 86399 is one second short of a day and still
    // reads in hours, and 93600 is 26 hours, so it becomes 1d 2h. Only from a day on does the
    // restock text leave its 00:00:00 form for a sentence.
    for (const auto& [seconds, expected] :
         {Case{-5, "0m 0s|00:00|0s|0s ago|00:00:00"}, Case{303, "5m 3s|05:03|5m|5m ago|00:05:03"},
          Case{3600, "1h 0m|1h 0m|1h|1h ago|01:00:00"}, Case{86399, "23h 59m|23h 59m|23h|23h ago|23:59:59"},
          Case{93600, "1d 2h|1d 2h|1d|1d ago|Restocks in 1d 2h"}}) {
        using namespace TimeFormatUtil;
        const TimeSpan span = TimeSpan::FromSeconds(seconds);
        // Five formatters share one string, so a failure shows at once which of them changed its
        // unit.
        EXPECT_EQ(fmt::format("{}|{}|{}|{}|{}", FormatRemainingTime(span), FormatRemainingTimeClockUnderHour(span),
                              FormatRemainingTimeLargestUnit(span), FormatElapsedTimeLargestUnit(span),
                              ShopDisplayUtil::FormatRestockRemainTime(span)),
                  expected);
    }
    Localization::SetLanguage("Korean");
    EXPECT_EQ(TimeFormatUtil::FormatDaysHours(1, 2) + LanguageCodeUtil::CurrentCode(), "1일 2시간ko");
}

TEST_F(Wording, ACountTakesTheFormOfItsLanguagesRules) {
    struct Case {
        const char* Language;
        FormatArg Count;
        const char* Expected;
    };
    // Languages without a text of their own below, Korean among them, use this one.
    constexpr std::string_view English = "{[N]} {[N|one:cat|other:cats]} left";
    constexpr std::string_view Russian = "{[N]} {[N|one:кошка|few:кошки|many:кошек|other:кошки]}";
    constexpr std::string_view French = "{[N]} {[N|one:chat|many:de chats|other:chats]}";
    // Text counts are read as numbers too: "+1" takes the singular and "1,000" the plural, and
    // both keep their spelling. Russian goes by the last digits, so 21 is one but 11 is many,
    // while the fraction 1.5 falls to other. French counts 0 as one and gives a round million its
    // own form.
    for (const auto& [language, count, expected] :
         {Case{"English", 1, "1 cat left"}, Case{"English", 0, "0 cats left"}, Case{"English", "+1", "+1 cat left"},
          Case{"English", "1,000", "1,000 cats left"}, Case{"Russian", 21, "21 кошка"}, Case{"Russian", 3, "3 кошки"},
          Case{"Russian", 11, "11 кошек"}, Case{"Russian", 1.5, "1.5 кошки"}, Case{"French", 0, "0 chat"},
          Case{"French", 1000000, "1000000 de chats"}, Case{"Korean", 2, "2 cats left"}}) {
        Localization::SetLanguage(language);
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        const std::string_view text = language == std::string_view("Russian")  ? Russian
                                      : language == std::string_view("French") ? French
                                                                               : English;
        EXPECT_EQ(ReplaceLocalize(text, "N", count), expected) << language;
    }
    // Through the particles' path too, and whatever the other placeholders hold.
    Localization::SetLanguage("German");
    EXPECT_EQ(Localize("UI/LiveOpsEvent/2/Mission/CatRescue", {{"VALUE", 1}}), "1 Katze retten");
    // Only N is supplied, so the choice that hangs on A must stay in the text untouched.
    EXPECT_EQ(ReplaceLocalizeWithJosa("{[A|one:a|other:b]}{[N|one:x|other:y]}", "N", "2"), "{[A|one:a|other:b]}y");
}

TEST_F(Wording, PricesLimitsAndUnlocks) {
    using namespace ShopDisplayUtil;
    // The three results run together: a zero price reads Free even with a price text, 5 with a
    // text shows $1, and 5 alone shows the number.
    EXPECT_EQ(FormatPrice(0, "$1") + FormatPrice(5, "$1") + FormatPrice(5), "Free$15");
    EXPECT_EQ(FormatRemainingPurchaseCount(1, 3), "2 left");
    // Five bought of three must not read as -2 left.
    EXPECT_EQ(FormatRemainingPurchaseCount(5, 3), "Sold out");
    EXPECT_EQ(FormatRemainingPurchaseCount(5, 0), "");
    EXPECT_NE(ResolvePurchaseCountColor(3, 3), ResolvePurchaseCountColor(2, 3));
    // The guide names the level to clear, one below the condition (12 gives 11), but never less
    // than 1.
    EXPECT_EQ(FeatureUnlockGuideText::ResolveRequiredClearLevel({.ConditionValue = 12}), 11);
    EXPECT_EQ(FeatureUnlockGuideText::ResolveRequiredClearLevel({.ConditionValue = 1}), 1);
}

TEST_F(Wording, CatNamesAreVisibleTrimmedAndCutBetweenCharacters) {
    // Iterating the literal itself also visits its closing null character, so that one must be
    // refused as well. The next loop goes through a u32string, which leaves the null out.
    for (const char32_t refused : U"\n\t\u200B\u2028") EXPECT_FALSE(CatNameInputRules::IsAllowed(refused));
    for (const char32_t allowed : std::u32string(U" 냥\u200D\U0001F408"))
        EXPECT_TRUE(CatNameInputRules::IsAllowed(allowed));
    EXPECT_EQ(CatNameInputRules::Normalize("  Miso  "), "Miso");
    // The emoji takes four bytes in UTF-8; it goes as a whole, leaving no broken piece behind the
    // fifteen letters.
    EXPECT_EQ(CatNameInputRules::Normalize("abcdefghijklmno\U0001F408"), "abcdefghijklmno");
}

TEST_F(Wording, AGuidesFlagOutlastsARestartUntilItIsReset) {
    EXPECT_TRUE(FirstEntryGuide::TryConsume("Seen"));
    RestartEngine();
    EXPECT_FALSE(FirstEntryGuide::TryConsume("Seen") || FirstEntryGuide::TryConsume(""));
    FirstEntryGuide::Reset("Seen");
    EXPECT_TRUE(FirstEntryGuide::TryConsume("Seen"));
}

}  // namespace
}  // namespace qm
