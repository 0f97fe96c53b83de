#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// What a player may be called, and what they are called until they choose. Where a language is taken, an empty one
/// means the current language.
class NicknameFilterLogic final : public RuleObject {
public:
    using Words = std::span<const std::string>;

    // In UTF-16 units.
    static constexpr int MinLength = 2;
    static constexpr int MaxLength = 12;

    static constexpr int DefaultWordBankCount = 10;
    static constexpr std::string_view DefaultAdjectiveKeyPrefix = "Nickname/Adjective/";
    static constexpr std::string_view DefaultNounKeyPrefix = "Nickname/Noun/";
    static constexpr std::string_view BannedWordsResourcePath = "Gameplay/Nickname/banned_words";
    static constexpr std::string_view SafeWordsResourcePath = "Gameplay/Nickname/safe_words";

    static bool IsValidLength(std::string_view nickname);
    static bool ContainsWhitespace(std::string_view nickname);
    static bool ContainsIncompleteHangul(std::string_view nickname);
    static bool IsIncompleteHangulChar(char32_t character);

    /// Lower-case letters and digits only, with look-alikes undone: "B.4.D" is "bad".
    static std::string Normalize(std::string_view raw);
    static char32_t ApplyLeetSubstitution(char32_t character);
    /// Each safe word becomes a space, which no banned word can match across.
    static std::string MaskSafeWords(std::string normalized, Words safeWords);
    static bool IsClean(std::string_view nickname, Words bannedWords, Words safeWords = {});
    bool IsClean(std::string_view nickname);
    bool IsValid(std::string_view nickname) { return IsValidLength(nickname) && IsClean(nickname); }

    Words GetNormalizedBannedSet();
    /// Longest first.
    Words GetNormalizedSafeWords();

    /// Four digits.
    static std::string GenerateTag(Random& random);
    static std::string GenerateDefaultNickname(Random& random);
    static std::string GetDefaultAdjective(int index, std::string_view language = {});
    static std::string GetDefaultNoun(int index, std::string_view language = {});
    static std::string GetLocalizedWordBankEntry(std::string_view keyPrefix, int index, std::string_view language);
    static bool AreAllDefaultNicknameCombinationsValid(std::string_view language = {});

    // Each tells whether it wrote to the profile.
    bool TryApplyNickname(PlayerSaveData& save, std::string_view nickname, Random& random = Random::Shared());
    bool EnsureDefaultNickname(PlayerSaveData& save, Random& random = Random::Shared());
    /// Gives the profile the tag of `uid`, in place of any other: one drawn before a sign-in or made from another
    /// account's uid would be another player's to the server, which takes only the writer's own.
    static bool EnsureDisplayTag(PlayerSaveData& save, std::string_view uid);

private:
    std::optional<std::vector<std::string>> _cachedNormalizedBannedSet;
    std::optional<std::vector<std::string>> _cachedNormalizedSafeWords;
};

}  // namespace qm
