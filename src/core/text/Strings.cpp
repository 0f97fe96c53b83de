/*
 * Trims, splits, joins no pieces but replaces and compares UTF-8 text. White space and case are
 * judged on whole characters decoded by NextCodePoint, while separators, search texts and sets of
 * characters are matched byte by byte. The tests that ignore case convert both sides with ToUpper
 * and then compare bytes.
 */
#include "core/text/Strings.h"

#include "core/text/Unicode.h"

namespace qm {
namespace {

std::string MapCharacters(std::string_view text, char32_t (*map)(char32_t)) {
    std::string mapped;
    mapped.reserve(text.size());
    // NextCodePoint moves the position, so the loop has no step of its own. The reserved size is
    // only an estimate: a mapped character may need a different number of bytes, and a broken
    // sequence comes out as U+FFFD, which takes three.
    for (std::size_t position = 0; position < text.size();) AppendUtf8(mapped, map(NextCodePoint(text, position)));
    return mapped;
}

std::string_view SkipWhiteSpace(std::string_view text) {
    std::size_t length = 0;
    // The length starts from 0 each time, so after the call it is the byte width of the front
    // character, for example 3 for U+3000.
    while (!text.empty() && IsWhiteSpace(NextCodePoint(text, length))) {
        text.remove_prefix(length);
        length = 0;
    }
    return text;
}

}  // namespace

bool IsBlank(std::string_view text) {
    return SkipWhiteSpace(text).empty();
}

std::string Trim(std::string_view text) {
    return TrimEnd(SkipWhiteSpace(text));
}

std::string TrimStart(std::string_view text) {
    return std::string(SkipWhiteSpace(text));
}

std::string TrimEnd(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t position = 0; position < text.size();) {
        // The position is already past the character here, so the end falls just behind the last
        // one that is not white space: "a b " sets it to 1, then 3.
        if (!IsWhiteSpace(NextCodePoint(text, position))) end = position;
    }
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    const std::size_t start = text.find_first_not_of(characters);
    return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    const std::size_t last = text.find_last_not_of(characters);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return SplitAny(text, {&separator, 1}, options);
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0; start <= text.size();) {
        // Without a further separator the count is still larger than what is left, so the piece
        // runs to the end. Since the start may equal the size, "a," yields "a" and then an empty
        // piece.
        const std::string_view raw = text.substr(start, text.find_first_of(separators, start) - start);
        std::string piece = options.Trim ? Trim(raw) : std::string(raw);
        if (!piece.empty() || !options.SkipEmpty) pieces.push_back(std::move(piece));
        start += raw.size() + 1;
    }
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced;
    // An empty search text would be found at 0 forever, so it leaves the text unchanged. Inserted
    // text is not searched again: replacing "aa" by "a" in "aaa" gives "aa".
    while (!from.empty()) {
        const std::size_t found = text.find(from);
        if (found == std::string_view::npos) break;
        replaced.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    replaced += text;
    return replaced;
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, ToLower);
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, ToUpper);
}

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    // Upper case also unites letters with two small forms: σ and ς both become Σ, whereas lower
    // case would keep them apart.
    return ToUpper(left) == ToUpper(right);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return ToUpper(text).ends_with(ToUpper(suffix));
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return ContainsText(ToUpper(text), ToUpper(part));
}

}  // namespace qm
