/*
 * Fills placeholders in a fixed order: plural blocks first, then Korean particles and plain
 * tokens. ReplaceLocalize does the first and last for the whole text. ReplaceLocalizeWithJosa
 * walks from one particle placeholder to the next, passing the text between them to
 * ReplaceLocalize and appending what ResolveJosa picks. Particles are judged by the last character
 * of the source that is neither blank nor a closing mark. The functions keep no state, but plural
 * forms depend on the current language.
 */
#include "logic/text/LocalizeExtensions.h"

#include <fmt/format.h>

#include "core/text/Parse.h"
#include "core/text/Plural.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "engine/text/Localization.h"
#include "framework/utils/KoreanUtil.h"

namespace qm {

inline namespace LocalizeExtensions {
namespace {

struct JosaPair {
    std::string_view Key;
    std::string_view AfterConsonant;
    std::string_view AfterVowel;
    bool (*TakesConsonantForm)(char32_t) = KoreanUtil::HasJong;
};

// Only "으로로" needs its own test, because Korean uses "로" after a final ㄹ as well as after a vowel:
// "집으로" but "서울로".
constexpr JosaPair JosaPairs[] = {
    {"은는", "은", "는"}, {"이가", "이", "가"},     {"을를", "을", "를"},
    {"와과", "과", "와"}, {"이랑랑", "이랑", "랑"}, {"으로로", "으로", "로", KoreanUtil::HasJongExceptRieul},
};

bool IsIgnoredTrailingCharacter(char32_t character) {
    constexpr std::u32string_view ClosingMarks = U".,!?)]}\"'»”’";
    return IsWhiteSpace(character) || ClosingMarks.find(character) != std::u32string_view::npos;
}

// Gives 0 when the text is empty or holds nothing but blanks and closing marks. For "고양이)" it
// gives "이".
char32_t LastSignificantCharacter(std::string_view text) {
    char32_t last = 0;
    for (const char32_t character : DecodeUtf8(text)) {
        if (!IsIgnoredTrailingCharacter(character)) last = character;
    }
    return last;
}

/// The first number in a value such as "+1,200" or "x3"; 0 when it has none.
double CountIn(std::string_view value) {
    const size_t start = value.find_first_of("0123456789");
    if (start == std::string_view::npos) return 0;
    std::string digits;
    for (const char character : value.substr(start)) {
        if (character == ',') continue;
        if (!IsDigit(character) && character != '.') break;
        digits += character;
    }
    const double count = ParseDouble(digits).value_or(0);
    // The sign counts only directly before the first digit: "-1,200 P" gives -1200, while "- 3"
    // gives 3.
    return start > 0 && value[start - 1] == '-' ? -count : count;
}

/// The words of one form in "one:cat|other:cats"; those of "other" when that form is not written.
std::string WordsOfForm(std::string_view forms, std::string_view wanted) {
    // "other" is set aside while the search goes on, so the forms may stand in any order. With
    // neither the wanted form nor "other" written, the result is empty.
    std::string other;
    for (const std::string& form : Split(forms, '|')) {
        const size_t colon = form.find(':');
        const std::string key = form.substr(0, colon);
        std::string words = colon == std::string::npos ? "" : form.substr(colon + 1);
        if (key == wanted) return words;
        if (key == "other") other = std::move(words);
    }
    return other;
}

}  // namespace

std::string ResolvePlurals(std::string_view text, std::string_view name, std::string_view value) {
    // The doubled brace is fmt's escape for a single one, so the name COUNT gives "{[COUNT|".
    const std::string prefix = fmt::format("{{[{}|", name);
    if (text.find(prefix) == std::string_view::npos) return std::string(text);
    const std::string form = PluralRules::FormOf(Localization::CodeOf(Localization::CurrentLanguage()), CountIn(value));
    std::string resolved;
    for (size_t start = text.find(prefix); start != std::string_view::npos; start = text.find(prefix)) {
        const size_t end = text.find("]}", start);
        // A block that is never closed stays in the text as written, along with all that follows
        // it.
        if (end == std::string_view::npos) break;
        const size_t formsStart = start + prefix.size();
        resolved += text.substr(0, start);
        resolved += WordsOfForm(text.substr(formsStart, end - formsStart), form);
        text.remove_prefix(end + 2);
    }
    return resolved += text;
}

std::string GetToken(std::string_view name) {
    return fmt::format("{{[{}]}}", name);
}

std::string ReplaceLocalize(std::string_view text, std::string_view name, const FormatArg& value) {
    const std::string shown = value.ToString();
    // Plurals are resolved before the value goes in, so a value that looks like a plural block is
    // not taken for one.
    return ReplaceAll(ResolvePlurals(text, name, shown), GetToken(name), shown);
}

std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value) {
    return ReplaceLocalizeWithJosa(text, name, value, value);
}

std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value,
                                    std::string_view josaSource) {
    constexpr std::string_view Closing = "]}";
    const std::string prefix = fmt::format("{{[{}:", name);
    // The count comes from the plain source, since digits in markup would be read first:
    // "<size=20>3</size>" would count as 20.
    const std::string withPlurals = ResolvePlurals(text, name, josaSource);
    text = withPlurals;
    // The value may be a player's own text, so it is never searched for tokens.
    std::string filled;
    while (true) {
        const auto start = text.find(prefix);
        // When no prefix is found, start is npos and this search fails too, so the one test below
        // covers both a missing placeholder and an unclosed one.
        const auto end = text.find(Closing, start);
        if (end == std::string_view::npos) return filled + ReplaceLocalize(text, name, value);
        const auto keyStart = start + prefix.size();
        filled += ReplaceLocalize(text.substr(0, start), name, value);
        filled += ResolveJosa(josaSource, text.substr(keyStart, end - keyStart));
        text.remove_prefix(end + Closing.size());
    }
}

// The result points into the constant table, not into the source, so it may outlive both
// arguments.
std::string_view ResolveJosa(std::string_view source, std::string_view pairKey) {
    for (const JosaPair& pair : JosaPairs) {
        if (pair.Key != pairKey) continue;
        // For the pair "이가", "집" ends in a consonant and gives "이", while "고양이" gives "가".
        return pair.TakesConsonantForm(LastSignificantCharacter(source)) ? pair.AfterConsonant : pair.AfterVowel;
    }
    return {};
}

// A final ㄹ is judged by the general test here, not by the exception that "으로로" has.
bool HasFinalConsonant(std::string_view text) {
    return KoreanUtil::HasJong(LastSignificantCharacter(text));
}

}  // namespace LocalizeExtensions

}  // namespace qm
