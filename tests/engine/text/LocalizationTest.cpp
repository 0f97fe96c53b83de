/*
 * Checks how terms are looked up, how a language is chosen and announced, and how faulty lines are
 * reported. The fixture adds a small English and Korean resource whose differences drive the
 * fallback test and whose terms the broken file then repeats.
 */
#include "engine/text/Localization.h"

#include <gmock/gmock.h>

#include "core/text/Strings.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class LocalizationTest : public EngineTest {
protected:
    LocalizationTest() {
        AddResource("Texts/test.en.txt",
                    "\xEF\xBB\xBF# Greetings\r\nTest/Hi = Hi, {[NAME]} = friend\r\nTest/Tip/2 = "
                    "a\\nb\\\\n\\s\\-\nTest/Tip/1=#1");
        // An empty value counts as untranslated, so Tip/1 falls back to the English "#1"; Tip/3
        // exists only here, yet is still listed by prefix.
        AddResource("Texts/test.ko.txt", "Test/Hi = 안녕\nTest/Tip/1 =\nTest/Tip/3 = 셋");
    }
};

TEST_F(LocalizationTest, FallsBackToEnglishAndThenToNothing) {
    EXPECT_EQ(Localization::Get("Test/Hi"), "Hi, {[NAME]} = friend");
    // The escapes stand for a newline, a backslash, a space and a soft hyphen; the escaped
    // backslash leaves the n after it a plain letter.
    EXPECT_EQ(Localization::Get("Test/Tip/2"), "a\nb\\n \u00AD");
    Localization::SetLanguage("Korean");
    EXPECT_EQ(Localization::Get("Test/Hi"), "안녕");
    EXPECT_EQ(Localization::Get("Test/Tip/1"), "#1");
    EXPECT_EQ(Localization::Get("Test/Tip"), "");
    EXPECT_THAT(Localization::TermsWithPrefix("Test/Tip/"), ElementsAre("Test/Tip/1", "Test/Tip/2", "Test/Tip/3"));
}

TEST_F(LocalizationTest, TheChoiceIsAnnouncedAndOutranksTheDevice) {
    Environment::Current().Language = "ko-KR";
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    int changes = 0;
    {
        const Subscription watch = Localization::OnChanged().Watch([&] { ++changes; });
        // Starting from Korean, only the first two calls change the language.
        for (const char* language : {"English", "Korean", "Korean", "Klingon", ""}) Localization::SetLanguage(language);
    }
    EXPECT_EQ(changes, 2);
    RestartEngine();
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
}

TEST_F(LocalizationTest, ABrokenLineIsReportedAndSkipped) {
    AddResource("Texts/zz.en.txt", "no equals sign\nTest/Hi = twice\nTest/After = fine");
    EXPECT_EQ(Localization::Get("Test/After"), "fine");
    EXPECT_TRUE(TestLog::TakeError("Texts/zz.en.txt:1"));
    EXPECT_TRUE(TestLog::TakeError("Texts/zz.en.txt:2"));
}

// Runs without the fixture above, whose Tip/2 has no Korean line and would fail here.
TEST_F(EngineTest, EveryEnglishTermIsTranslatedToKorean) {
    for (const std::string& file : Resources::List("Texts/", ".en.txt")) {
        // The leading newline lets the first line match too.
        const std::string korean = "\n" + Resources::Read(file, ".ko.txt").value_or("");
        for (const std::string& line :
             Split(*Resources::Read(file, ".en.txt"), '\n', {.Trim = true, .SkipEmpty = true})) {
            const std::string term = Trim(line.substr(0, line.find('=')));
            EXPECT_TRUE(line.starts_with('#') || ContainsText(korean, "\n" + term + " ")) << file << ": " << term;
        }
    }
    EXPECT_EQ(Localization::Get("Language", "Korean"), "한국어");
}

}  // namespace
}  // namespace qm
