/*
 * Checks chosen nicknames and makes up default ones. A name is normalized, its safe words are
 * masked, and what remains is searched for banned words; the two word lists are read from
 * resources on first use and kept in the object. Default names join an adjective and a noun from
 * the localized word banks and pass the same validation before they reach the profile. The number
 * tag beside a name is drawn at random until EnsureDisplayTag replaces it with one derived from
 * the uid.
 */
#include "logic/account/NicknameFilterLogic.h"

#include <algorithm>
#include <utility>

#include "core/Error.h"
#include "core/Log.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "engine/Resources.h"
#include "engine/text/Localization.h"
#include "logic/account/AuthAccountLogic.h"

namespace qm {
namespace {

/// One word a line, longest first in the result. `kind` and `use` name the list and what it does, for the log.
std::vector<std::string> LoadWords(std::string_view path, std::string_view kind, std::string_view use) {
    const auto text = Resources::Read(path, ".txt");
    // The empty list returned here is cached by the callers, so a missing asset is logged once per
    // list and its check stays off for the life of the object.
    if (!text) {
        Log::Error("[NicknameFilterLogic] {} 에셋을 찾지 못했습니다: Resources/{}.txt — {} 비활성화됩니다.", kind, path,
                   use);
        return {};
    }
    std::vector<std::string> words;
    for (const std::string& line : Split(*text, '\n', {.Trim = true, .SkipEmpty = true})) {
        const std::string word = NicknameFilterLogic::Normalize(line);
        // The comment mark is looked for in the raw line, because Normalize drops "#" and would
        // turn the comment into a word. Uniqueness is judged after normalizing, so "b4d" and "bad"
        // make one entry.
        if (!line.starts_with('#') && !word.empty()) AddUnique(words, word);
    }
    std::ranges::stable_sort(words, std::greater(), Utf16Length);
    return words;
}

}  // namespace

QM_RULE_OBJECT(NicknameFilterLogic, NicknameFilter);

bool NicknameFilterLogic::IsValidLength(std::string_view nickname) {
    const int length = Utf16Length(nickname);
    // A Hangul syllable counts as one unit and most emoji as two, so six such emoji already fill
    // the limit of 12.
    return !IsBlank(nickname) && length >= MinLength && length <= MaxLength;
}

bool NicknameFilterLogic::ContainsWhitespace(std::string_view nickname) {
    return std::ranges::any_of(DecodeUtf8(nickname), IsWhiteSpace);
}

bool NicknameFilterLogic::ContainsIncompleteHangul(std::string_view nickname) {
    return std::ranges::any_of(DecodeUtf8(nickname), IsIncompleteHangulChar);
}

bool NicknameFilterLogic::IsIncompleteHangulChar(char32_t character) {
    // These three blocks hold single consonants and vowels. Complete syllables start at 0xAC00 and
    // fall outside them all.
    const bool isJamo = character >= 0x1100 && character <= 0x11FF;
    const bool isCompatibilityJamo = character >= 0x3130 && character <= 0x318F;
    const bool isHalfWidthJamo = character >= 0xFFA0 && character <= 0xFFDC;
    return isJamo || isCompatibilityJamo || isHalfWidthJamo;
}

// Accents added to Latin, Greek or Cyrillic letters are a disguise and go; the vowel and tone marks of a script such
// as Thai are part of its words, and without them one word would read as many innocent ones.
std::string NicknameFilterLogic::Normalize(std::string_view raw) {
    constexpr char32_t LastLatinGreekOrCyrillic = 0x052F;
    std::string normalized;
    // Zero until a letter or digit has been kept, so a mark at the very start is dropped.
    char32_t base = 0;
    for (const char32_t character : DecodeUtf8(raw)) {
        // Look-alikes are replaced before the letter test, which would otherwise drop "@", "!" and
        // "$" as punctuation: "H3!" becomes "hei".
        const char32_t plain = ApplyLeetSubstitution(ToLower(character));
        if (IsLetterOrDigit(plain)) {
            AppendUtf8(normalized, base = plain);
        } else if (IsCombiningMark(plain) && base > LastLatinGreekOrCyrillic) {
            AppendUtf8(normalized, plain);
        }
    }
    return normalized;
}

char32_t NicknameFilterLogic::ApplyLeetSubstitution(char32_t character) {
    // The two strings pair up by position and must stay equally long; a look-alike without a
    // partner would index past the end of Letters. The digits 2, 6 and 9 have no partner and stay
    // as they are.
    constexpr std::u32string_view LookAlikes = U"0134578@!$";
    constexpr std::u32string_view Letters = U"oieastbais";
    const std::size_t position = LookAlikes.find(character);
    return position == LookAlikes.npos ? character : Letters[position];
}

std::string NicknameFilterLogic::MaskSafeWords(std::string normalized, Words safeWords) {
    // The words are replaced in the order given, so longer ones must come first, or a short one
    // would break up a longer one that contains it. With "begin" as safe and "gin" as banned,
    // "begincat" becomes " cat" and passes, while "ginbegin" becomes "gin " and is still caught.
    for (const std::string& word : safeWords) {
        if (!word.empty()) normalized = ReplaceAll(normalized, word, " ");
    }
    return normalized;
}

bool NicknameFilterLogic::IsClean(std::string_view nickname, Words bannedWords, Words safeWords) {
    if (nickname.empty()) return false;
    const std::string masked = MaskSafeWords(Normalize(nickname), safeWords);
    // Every text contains the empty string, so a single empty entry would reject all nicknames if
    // it were not skipped. Both lists must already be normalized, as only the nickname is
    // normalized here.
    return std::ranges::none_of(bannedWords,
                                [&](const std::string& word) { return !word.empty() && ContainsText(masked, word); });
}

bool NicknameFilterLogic::IsClean(std::string_view nickname) {
    return IsClean(nickname, GetNormalizedBannedSet(), GetNormalizedSafeWords());
}

NicknameFilterLogic::Words NicknameFilterLogic::GetNormalizedBannedSet() {
    // An optional, not a test for emptiness, so that an empty list also counts as loaded. The
    // returned span points into this cache and must not outlive the object.
    if (!_cachedNormalizedBannedSet) {
        _cachedNormalizedBannedSet = LoadWords(BannedWordsResourcePath, "금칙어", "금칙어 검사가");
    }
    return *_cachedNormalizedBannedSet;
}

NicknameFilterLogic::Words NicknameFilterLogic::GetNormalizedSafeWords() {
    if (!_cachedNormalizedSafeWords) {
        _cachedNormalizedSafeWords = LoadWords(SafeWordsResourcePath, "세이프워드", "부분 문자열 오탐 보정이");
    }
    return *_cachedNormalizedSafeWords;
}

std::string NicknameFilterLogic::GenerateTag(Random& random) {
    // Padded with zeros, so 42 becomes "0042".
    return fmt::format("{:04}", random.Next(10'000));
}

std::string NicknameFilterLogic::GenerateDefaultNickname(Random& random) {
    // Drawn in a statement of its own: within one expression the order of the two draws would be
    // unspecified, and the same seed could give different names.
    const std::string adjective = GetDefaultAdjective(random.Next(DefaultWordBankCount));
    return adjective + GetDefaultNoun(random.Next(DefaultWordBankCount));
}

std::string NicknameFilterLogic::GetDefaultAdjective(int index, std::string_view language) {
    return GetLocalizedWordBankEntry(DefaultAdjectiveKeyPrefix, index, language);
}

std::string NicknameFilterLogic::GetDefaultNoun(int index, std::string_view language) {
    return GetLocalizedWordBankEntry(DefaultNounKeyPrefix, index, language);
}

std::string NicknameFilterLogic::GetLocalizedWordBankEntry(std::string_view keyPrefix, int index,
                                                           std::string_view language) {
    if (index < 0 || index >= DefaultWordBankCount) {
        throw OutOfRangeError(fmt::format("index: 워드뱅크 인덱스는 0~{} 범위여야 합니다.", DefaultWordBankCount - 1));
    }
    const std::string term = fmt::format("{}{}", keyPrefix, index);
    return language.empty() ? Localization::Get(term) : Localization::Get(term, language);
}

bool NicknameFilterLogic::AreAllDefaultNicknameCombinationsValid(std::string_view language) {
    for (int adjective = 0; adjective < DefaultWordBankCount; ++adjective) {
        for (int noun = 0; noun < DefaultWordBankCount; ++noun) {
            // Goes through 10 x 10 = 100 pairs and tests length only; banned words are left to
            // EnsureDefaultNickname.
            if (!IsValidLength(GetDefaultAdjective(adjective, language) + GetDefaultNoun(noun, language))) return false;
        }
    }
    return true;
}

bool NicknameFilterLogic::TryApplyNickname(PlayerSaveData& save, std::string_view nickname, Random& random) {
    // Validated before the first write, so a refused name leaves the profile untouched.
    if (!IsValid(nickname)) return false;
    ProfileSaveDomain& profile = save.Profile();
    profile.SetNickname(std::string(nickname));
    // A tag that is already there survives a change of name.
    if (profile.NicknameTag().empty()) profile.SetNicknameTag(GenerateTag(random));
    return true;
}

bool NicknameFilterLogic::EnsureDefaultNickname(PlayerSaveData& save, Random& random) {
    if (!save.Nickname().empty()) return false;
    std::string nickname = GenerateDefaultNickname(random);
    // On failure the nickname stays empty, so a later call draws again.
    if (!IsValid(nickname)) {
        Log::Error(
            "[NicknameFilterLogic] 자동 생성 닉네임이 검증 규칙을 벗어났습니다: \"{}\" — 형용사/명사 워드뱅크 길이를 "
            "확인하세요.",
            nickname);
        return false;
    }
    save.Profile().SetNickname(std::move(nickname));
    return true;
}

bool NicknameFilterLogic::EnsureDisplayTag(PlayerSaveData& save, std::string_view uid) {
    std::string tag = AuthAccountLogic::BuildDisplayTag(uid);
    // An empty uid keeps the present tag, and repeating the call with the same uid writes nothing
    // more.
    if (tag.empty() || save.Profile().NicknameTag() == tag) return false;
    save.Profile().SetNicknameTag(std::move(tag));
    return true;
}

}  // namespace qm
