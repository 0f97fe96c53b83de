/*
 * Cuts skeleton text into statements and reads each one through a cursor that moves forward word
 * by word. Paths and words are views into the caller's strings, which must outlive the statements.
 * A required word or number that does not fit ends in Fail, which throws.
 */
#include "engine/skeleton/SkeletonLine.h"

#include "core/Error.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qm {
namespace {

// The whole word must be a number, so "5px" and an empty word give nothing. from_chars also reads
// "inf" and "nan", which the finite check turns away.
std::optional<float> ReadNumber(std::string_view word) {
    float value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    const bool isWhole = error == std::errc() && end == word.data() + word.size();
    return isWhole && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

}  // namespace

std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    for (size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
        const size_t end = text.find_first_of(separators, start);
        words.push_back(text.substr(start, end - start));
        // After a last word that runs to the end of the text, `end` is npos, the search finds
        // nothing and the loop stops.
        start = text.find_first_not_of(separators, end);
    }
    return words;
}

std::vector<SkeletonLine> SkeletonLine::Split(std::string_view path, std::string_view text) {
    std::vector<SkeletonLine> lines;
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view whole = text.substr(0, text.find('\n'));
        // The last line may have no newline, so the extra character is capped by what is left.
        text.remove_prefix(std::min(text.size(), whole.size() + 1));
        bool isIndented = whole.starts_with(' ') || whole.starts_with('\t');
        for (const std::string_view statement : SplitWords(whole.substr(0, whole.find("//")), ";")) {
            SkeletonLine line;
            line._path = path;
            line._number = number;
            line._isIndented = isIndented;
            line._words = SplitWords(statement, " \t\r");
            if (!line.AtEnd()) {
                lines.push_back(std::move(line));
            }
            // What follows a semicolon belongs to the statement before it: "skin a; head = face"
            // reads like a skin with one indented line.
            isIndented = true;
        }
    }
    return lines;
}

std::string_view SkeletonLine::Word(std::string_view what) {
    if (AtEnd()) {
        Fail(fmt::format("{} is missing", what));
    }
    return _words[_next++];
}

bool SkeletonLine::Accept(std::string_view word) {
    const bool matches = Peek() == word;
    _next += matches;
    return matches;
}

float SkeletonLine::Number() {
    return ToNumber(Word("a number"));
}

std::optional<float> SkeletonLine::AcceptNumber() {
    const auto number = ReadNumber(Peek());
    _next += number.has_value();
    return number;
}

float SkeletonLine::ToNumber(std::string_view word) const {
    const auto number = ReadNumber(word);
    if (!number) {
        Fail(fmt::format("'{}' is not a number", word));
    }
    return *number;
}

void SkeletonLine::ExpectEnd() const {
    if (!AtEnd()) {
        Fail(fmt::format("unexpected '{}'", Peek()));
    }
}

void SkeletonLine::Fail(std::string_view problem) const {
    throw FormatError(fmt::format("{}.skel:{}: {}", _path, _number, problem));
}

}  // namespace qm
