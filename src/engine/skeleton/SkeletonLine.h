#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// One statement of a skeleton file, read word by word. Whatever does not fit throws with the file and line.
class SkeletonLine {
public:
    /// The statements of a file: its lines and their parts between semicolons, without comments.
    static std::vector<SkeletonLine> Split(std::string_view path, std::string_view text);

    bool IsIndented() const { return _isIndented; }
    bool AtEnd() const { return _next == _words.size(); }
    /// The next word without taking it; empty at the end.
    std::string_view Peek() const { return AtEnd() ? std::string_view() : _words[_next]; }

    std::string_view Word(std::string_view what);
    /// Takes the next word if it is this one.
    bool Accept(std::string_view word);
    float Number();
    std::optional<float> AcceptNumber();
    float ToNumber(std::string_view word) const;
    void ExpectEnd() const;

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    std::string_view _path;
    int _number = 0;
    bool _isIndented = false;
    std::vector<std::string_view> _words;
    size_t _next = 0;
};

/// The non-empty pieces of `text` between any of the separators.
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view separators);

}  // namespace qm
