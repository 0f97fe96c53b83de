/*
 * Turns a text with tags into a flat list of styled characters, with the names of its links and
 * sprites beside it. The parser tries a tag at each `<` and otherwise adds one code point. Opening
 * tags push onto a stack of their kind and closing tags pop it; `Add` styles a character from the
 * tops of those stacks. A refused tag changes nothing, so its `<` is added as text and reading
 * goes on behind it.
 */
#include "engine/text/Markup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <unicode/utf8.h>

namespace qm {
namespace {

constexpr char32_t ObjectReplacement = 0xFFFC;
constexpr char32_t NoBreakSpace = 0xA0;
constexpr float LargestLengthInEms = 20.0f;

char32_t NextCodePoint(std::string_view text, size_t& offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    UChar32 codePoint = 0;
    U8_NEXT_OR_FFFD(bytes, offset, text.size(), codePoint);
    return static_cast<char32_t>(codePoint);
}

/// The value at the start of `text`: up to the closing quote when it is quoted, else up to the first blank.
std::string_view TagValue(std::string_view text) {
    if (text.starts_with('"')) {
        // `"a b" x` gives `a b`. Without a closing quote the count is huge and `substr` stops at
        // the end of the text.
        return text.substr(1, text.find('"', 1) - 1);
    }
    return text.substr(0, text.find(' '));
}

/// "70%", "0.25em" or canvas units, as ems.
std::optional<float> ParseLength(std::string_view text, float fontSize) {
    // `strtof` needs a terminating zero, which a view does not promise.
    const std::string terminated(text);
    char* end = nullptr;
    float length = std::strtof(terminated.c_str(), &end);
    const std::string_view unit(end);
    if (end == terminated.c_str() || !(unit.empty() || unit == "%" || unit == "em")) {
        return std::nullopt;
    }
    // "70%" becomes 0.7 and "0.25em" 0.25; a plain "12" at font size 24 becomes 0.5.
    length /= unit.empty() ? fontSize : unit == "%" ? 100.0f : 1.0f;
    // The comparison also fails for NaN and infinity, so "nan" or a division by a zero font size
    // is refused.
    return std::abs(length) <= LargestLengthInEms ? std::optional(length) : std::nullopt;
}

template <class T>
bool Push(std::vector<T>& stack, const std::optional<T>& value) {
    if (value) {
        stack.push_back(*value);
    }
    return value.has_value();
}

template <class T>
bool Pop(std::vector<T>& stack) {
    if (stack.empty()) {
        return false;
    }
    stack.pop_back();
    return true;
}

template <class T>
std::optional<T> Top(const std::vector<T>& stack) {
    return stack.empty() ? std::nullopt : std::optional(stack.back());
}

class Parser {
public:
    explicit Parser(float fontSize) : _fontSize(fontSize) {}

    // Callable on a temporary only, because it moves the result out and leaves the parser spent.
    StyledText Read(std::string_view text, bool withTags) && {
        // A character takes at least one byte of the source, so this is enough room.
        _result.Characters.reserve(text.size());
        while (_offset < text.size()) {
            if (!withTags || !TryReadTag(text)) {
                // `_offset` moves only after `Add`, which records it as the place where the
                // character begins.
                size_t next = _offset;
                Add(NextCodePoint(text, next));
                _offset = next;
            }
        }
        return std::move(_result);
    }

private:
    bool TryReadTag(std::string_view text) {
        if (text[_offset] != '<') {
            return false;
        }
        // A second `<` before any `>` makes the first one literal: in `a < b <u>`, the `<u>` is
        // still read as a tag.
        const size_t end = text.find_first_of("<>", _offset + 1);
        if (end == std::string_view::npos || text[end] != '>') {
            return false;
        }
        const std::string_view tag = text.substr(_offset + 1, end - _offset - 1);
        const size_t equals = tag.find('=');
        const bool known = equals == std::string_view::npos
                               ? ApplyBareTag(tag)
                               : ApplyValueTag(tag.substr(0, equals), TagValue(tag.substr(equals + 1)));
        if (known) {
            // Moved only once the tag is applied, so a character that the tag itself adds gets the
            // offset of its `<`.
            _offset = end + 1;
        }
        return known;
    }

    bool ApplyBareTag(std::string_view name) {
        if (name == "lt") {
            Add(U'<');
            return true;
        }
        if (name == "u") {
            _underlines.push_back(true);
            return true;
        }
        // With nothing open, `Pop` fails and the closing tag shows as text.
        return (name == "/u" && Pop(_underlines)) || (name == "/color" && Pop(_tints)) ||
               (name == "/size" && Pop(_scales)) || (name == "/link" && Pop(_links));
    }

    bool ApplyValueTag(std::string_view name, std::string_view value) {
        if (name == "color") {
            return Push(_tints, Color::Parse(value));
        }
        if (name == "size") {
            const std::optional<float> scale = ParseLength(value, _fontSize);
            // An empty optional compares less than any number, so this refuses unreadable lengths
            // as well as zero and negative ones.
            return scale > 0.0f && Push(_scales, scale);
        }
        if (name == "link") {
            // The index is taken before the name is added, so it points at the new entry.
            _links.push_back(_result.Links.size());
            _result.Links.emplace_back(value);
            return true;
        }
        if (name == "sprite") {
            Add(ObjectReplacement).Sprite = _result.Sprites.size();
            _result.Sprites.emplace_back(value);
            return true;
        }
        // Unlike a size, a gap may be zero or negative.
        if (const std::optional<float> gap = ParseLength(value, _fontSize); gap && name == "space") {
            Add(NoBreakSpace).Gap = gap;
            return true;
        }
        return false;
    }

    StyledCharacter& Add(char32_t codePoint) {
        StyledCharacter& character = _result.Characters.emplace_back();
        character.CodePoint = codePoint;
        character.Offset = _offset;
        // Nested sizes do not multiply: 50% inside 200% gives 0.5, and closing it brings back 2.
        character.Scale = Top(_scales).value_or(1.0f);
        character.Tint = Top(_tints);
        character.Underlined = !_underlines.empty();
        character.Link = Top(_links);
        return character;
    }

    float _fontSize;
    size_t _offset = 0;
    StyledText _result;
    std::vector<Color> _tints;
    std::vector<float> _scales;
    std::vector<bool> _underlines;
    std::vector<size_t> _links;
};

}  // namespace

StyledText Markup::Parse(std::string_view text, float fontSize) {
    return Parser(fontSize).Read(text, true);
}

StyledText Markup::Literal(std::string_view text) {
    // The font size has no effect here, since no tag is read.
    return Parser(1.0f).Read(text, false);
}

std::string Markup::Escape(std::string_view text) {
    std::string escaped;
    for (const char byte : text) {
        // Only `<` can begin a tag, so nothing else needs replacing: `a<b` becomes `a<lt>b`. Going
        // byte by byte is fine, as UTF-8 never uses that byte inside a longer character.
        escaped += byte == '<' ? std::string_view("<lt>") : std::string_view(&byte, 1);
    }
    return escaped;
}

}  // namespace qm
