/*
 * Checks a user property and words the first broken rule as a message for the log or the caller.
 * The name is examined before the value, and its checks run in a fixed order, as later ones rely
 * on what earlier ones have ruled out. Lengths are counted in UTF-16 units, while the character
 * check walks the bytes of the UTF-8 text.
 */
#include "analytics/events/UserPropertyValidator.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "analytics/config/AnalyticsConfig.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

// Write these and the names below in lower case, since they are compared with a lowered name.
constexpr std::array<std::string_view, 3> ReservedPrefixes{"firebase_", "google_", "ga_"};
constexpr std::array<std::string_view, 5> ReservedNames{
    "first_open_time", "first_visit_time", "first_open_after_install", "last_deep_link_referrer", "user_id"};

bool IsAsciiLetterOrDigitOrUnderscore(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
}

/// The whole UTF-8 sequence that begins at `start`.
std::string_view CharacterAt(std::string_view text, std::size_t start) {
    // NextCodePoint moves `end` past the character, so a message quotes it whole instead of one
    // stray byte.
    auto end = start;
    NextCodePoint(text, end);
    return text.substr(start, end - start);
}

std::optional<std::string> FindNameError(std::string_view name) {
    // This has to come first: front() below needs a name with at least one character.
    if (IsBlank(name)) {
        return "User property name must be provided.";
    }
    // A character outside the basic plane, such as an emoji, counts as two.
    if (const auto length = Utf16Length(name); length > AnalyticsConstants::MaxUserPropertyNameLength) {
        return fmt::format("User property name '{}' exceeds the maximum length of {} characters (actual length: {}).",
                           name, AnalyticsConstants::MaxUserPropertyNameLength, length);
    }
    if (!IsAsciiLetter(name.front())) {
        return fmt::format("User property name '{}' must start with an ASCII letter (a-z, A-Z).", name);
    }
    if (const auto bad = std::ranges::find_if_not(name, IsAsciiLetterOrDigitOrUnderscore); bad != name.end()) {
        // The index counts bytes, which here equals characters, as everything before the first bad
        // byte is ASCII. In "niño" it is 2, and the message shows the whole "ñ".
        const auto index = static_cast<std::size_t>(bad - name.begin());
        return fmt::format(
            "User property name '{}' contains an invalid character '{}' at index {}. "
            "Only ASCII letters, digits, and underscores are allowed.",
            name, CharacterAt(name, index), index);
    }
    // Lowering makes the reserved check ignore case: "GA_score" is refused for "ga_".
    const auto lowerName = ToLower(name);
    for (const auto prefix : ReservedPrefixes) {
        if (lowerName.starts_with(prefix)) {
            return fmt::format("User property name '{}' uses the reserved prefix '{}'.", name, prefix);
        }
    }
    // Only the whole name counts here, so "user_id_2" passes while "User_ID" does not.
    if (std::ranges::find(ReservedNames, lowerName) != ReservedNames.end()) {
        return fmt::format("User property name '{}' is a reserved Firebase user property name.", name);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UserPropertyValidator::FindError(std::string_view name, std::string_view value) {
    if (auto error = FindNameError(name)) {
        return error;
    }
    // The name is valid by now, so the message can quote it as it is.
    if (const auto length = Utf16Length(value); length > AnalyticsConstants::MaxUserPropertyValueLength) {
        return fmt::format(
            "User property value for '{}' exceeds the maximum length of {} characters (actual length: {}).", name,
            AnalyticsConstants::MaxUserPropertyValueLength, length);
    }
    return std::nullopt;
}

}  // namespace qm
