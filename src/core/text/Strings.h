#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qm {

/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

/// Without the Unicode white space at its ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Without any of the given ASCII characters at its ends.
std::string Trim(std::string_view text, std::string_view characters);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);

struct SplitOptions {
    bool Trim = false;
    bool SkipEmpty = false;
};

/// `Split("a, ,b", ',', {.Trim = true, .SkipEmpty = true})`. An empty text has one empty piece.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = {});
/// Splits at each of the given ASCII characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options = {});

/// Joins texts or integers.
template <class Range>
std::string Join(const Range& pieces, std::string_view separator) {
    std::string text;
    std::string_view before;
    for (const auto& piece : pieces) {
        text += before;
        if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(piece)>>) {
            text += std::to_string(piece);
        } else {
            text += piece;
        }
        before = separator;
    }
    return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
inline bool ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// Case is mapped character by character, the same in every language.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

}  // namespace qm
