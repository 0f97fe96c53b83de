#include "logic/text/LocalizeExtensions.h"

#include <fmt/format.h>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"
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

constexpr JosaPair JosaPairs[] = {
    {"은는", "은", "는"}, {"이가", "이", "가"},     {"을를", "을", "를"},
    {"와과", "과", "와"}, {"이랑랑", "이랑", "랑"}, {"으로로", "으로", "로", KoreanUtil::HasJongExceptRieul},
};

bool IsIgnoredTrailingCharacter(char32_t character) {
    constexpr std::u32string_view ClosingMarks = U".,!?)]}\"'»”’";
    return IsWhiteSpace(character) || ClosingMarks.find(character) != std::u32string_view::npos;
}

char32_t LastSignificantCharacter(std::string_view text) {
    char32_t last = 0;
    for (const char32_t character : DecodeUtf8(text)) {
        if (!IsIgnoredTrailingCharacter(character)) last = character;
    }
    return last;
}

}  // namespace

std::string GetToken(std::string_view name) {
    return fmt::format("{{[{}]}}", name);
}

std::string ReplaceLocalize(std::string_view text, std::string_view name, const FormatArg& value) {
    return ReplaceAll(text, GetToken(name), value.ToString());
}

std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value) {
    return ReplaceLocalizeWithJosa(text, name, value, value);
}

std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value,
                                    std::string_view josaSource) {
    constexpr std::string_view Closing = "]}";
    const std::string prefix = fmt::format("{{[{}:", name);
    // The value may be a player's own text, so it is never searched for tokens.
    std::string filled;
    while (true) {
        const auto start = text.find(prefix);
        const auto end = text.find(Closing, start);
        if (end == std::string_view::npos) return filled + ReplaceLocalize(text, name, value);
        const auto keyStart = start + prefix.size();
        filled += ReplaceLocalize(text.substr(0, start), name, value);
        filled += ResolveJosa(josaSource, text.substr(keyStart, end - keyStart));
        text.remove_prefix(end + Closing.size());
    }
}

std::string_view ResolveJosa(std::string_view source, std::string_view pairKey) {
    for (const JosaPair& pair : JosaPairs) {
        if (pair.Key != pairKey) continue;
        return pair.TakesConsonantForm(LastSignificantCharacter(source)) ? pair.AfterConsonant : pair.AfterVowel;
    }
    return {};
}

bool HasFinalConsonant(std::string_view text) {
    return KoreanUtil::HasJong(LastSignificantCharacter(text));
}

}  // namespace LocalizeExtensions

}  // namespace qm
