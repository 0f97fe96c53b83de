/*
 * Replaces particle tokens in a text by the form that suits the character before them. Both public
 * entry points go through Resolve, which looks up each position in the Particles table and asks
 * the matching entry's test about the preceding character. The tests rest on FinalConsonant, which
 * works out a syllable's final consonant from its code point.
 */
#include "framework/utils/KoreanUtil.h"

#include <algorithm>
#include <array>

#include "core/text/Unicode.h"

namespace qm::KoreanUtil {
namespace {

constexpr int Rieul = 8;

struct Josa {
    std::u32string_view Token;
    std::string_view AfterConsonant;
    std::string_view AfterVowel;
    bool (*EndsInConsonant)(char32_t) = HasJong;
};

// Only the entry for "(으)로" has its own test, since a final ㄹ takes the vowel form there: "서울(으)로"
// becomes "서울로".
constexpr std::array<Josa, 8> Particles{{
    {U"(이)가", "이", "가"},
    {U"(와)과", "과", "와"},
    {U"(을)를", "을", "를"},
    {U"(은)는", "은", "는"},
    {U"(아)야", "아", "야"},
    {U"(이)여", "이여", "여"},
    {U"(으)로", "으로", "로", HasJongExceptRieul},
    {U"(이)라", "이라", "라"},
}};

// Unicode orders the syllables in runs of 28, one for each final, starting with none. 말 lies 3536
// after 가, and 3536 % 28 is 8, Rieul. Other characters give 0 and so count as ending in a vowel.
int FinalConsonant(char32_t character) {
    return character >= U'가' && character <= U'힣' ? static_cast<int>(character - U'가') % 28 : 0;
}

std::string Resolve(std::string_view source, bool skipsTag) {
    const std::u32string characters = DecodeUtf8(source);
    const std::u32string_view text = characters;
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto josa =
            std::ranges::find_if(Particles, [&](const Josa& j) { return text.substr(i).starts_with(j.Token); });
        if (josa == Particles.end()) {
            AppendUtf8(result, text[i++]);
            continue;
        }
        std::u32string_view before = text.substr(0, i);
        // For "<b>말</b>(이)가" this cuts "</b>", so 말 decides and the result is 이. Without a '<'
        // nothing is cut.
        if (skipsTag && before.ends_with(U'>')) before = before.substr(0, before.rfind(U'<'));
        // With nothing before the token, the consonant form is used.
        result += before.empty() || josa->EndsInConsonant(before.back()) ? josa->AfterConsonant : josa->AfterVowel;
        i += josa->Token.size();
    }
    return result;
}

}  // namespace

std::string ValidateJosa(std::string_view text) {
    return Resolve(text, false);
}

std::string ValidateJosaForRichText(std::string_view text) {
    return Resolve(text, true);
}

bool HasJong(char32_t character) {
    return FinalConsonant(character) != 0;
}

bool HasJongExceptRieul(char32_t character) {
    return HasJong(character) && FinalConsonant(character) != Rieul;
}

}  // namespace qm::KoreanUtil
