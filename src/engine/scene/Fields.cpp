/*
 * Turns attribute text into typed values and keeps the list of fields that a Bind call builds. The
 * scalar overloads pass their parser's result through Expect, which throws on a bad one, and the
 * vector overloads split the text and hand each word to a scalar overload. The list stores
 * addresses, not values, so the bound object must outlive it.
 */
#include "engine/scene/Fields.h"

#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

template <class T>
T Expect(std::optional<T> value, const char* what) {
    if (!value) throw FormatError(fmt::format("expected {}", what));
    return *value;
}

std::vector<std::string> Words(std::string_view text) {
    return Split(text, ' ', {.SkipEmpty = true});
}

// Accepts one word, N words, or two for a three-part vector; other counts throw, and so does empty
// text. With N = 3, "4" gives (4, 4, 4), since axis % 1 is 0 each time, while "1 2" ends the loop
// after y and leaves z alone.
template <glm::length_t N, class T>
void ParseVector(std::string_view text, glm::vec<N, T>& vector) {
    const auto words = Words(text);
    const int count = static_cast<int>(words.size());
    if (count != 1 && count != N && !(N == 3 && count == 2)) throw FormatError(fmt::format("expected {} numbers", N));
    for (int axis = 0; axis < (count == 1 ? N : count); ++axis) ParseField(words[axis % count], vector[axis]);
}

}  // namespace

void ParseField(std::string_view text, bool& value) {
    value = Expect(ParseBool(text), "true or false");
}

void ParseField(std::string_view text, int& value) {
    value = Expect(ParseInt(text), "a whole number");
}

void ParseField(std::string_view text, int64_t& value) {
    value = Expect(ParseInt64(text), "a whole number");
}

void ParseField(std::string_view text, float& value) {
    value = Expect(ParseFloat(text), "a number");
}

void ParseField(std::string_view text, double& value) {
    value = Expect(ParseDouble(text), "a number");
}

void ParseField(std::string_view text, Seconds& value) {
    ParseField(text, value.Value);
}

void ParseField(std::string_view text, std::string& value) {
    value = text;
}

void ParseField(std::string_view text, Vec2& value) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec3& value) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec4& value) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec2Int& value) {
    ParseVector(text, value);
}

void ParseField(std::string_view text, Vec3Int& value) {
    ParseVector(text, value);
}

// Takes four numbers, or one for all the corners. They are read into a local first, so bad text
// leaves `value` unchanged.
void ParseField(std::string_view text, Rect& value) {
    Vec4 corners;
    ParseVector(text, corners);
    value = {{corners.x, corners.y}, {corners.z, corners.w}};
}

void ParseField(std::string_view text, Color& value) {
    // For "ink 0.5" the space is at 3: "ink" gives the colour and the rest overwrites its alpha.
    // Without a space, substr takes the whole text and the parsed alpha stays.
    const size_t space = text.find(' ');
    value = Expect(Color::Parse(text.substr(0, space)), "a colour");
    if (space != text.npos) ParseField(text.substr(space), value.A);
}

// Blank items vanish: "Left | | Right" gives two items, and empty text gives an empty list.
std::vector<std::string> detail::SplitFieldList(std::string_view text) {
    return Split(text, '|', {.Trim = true, .SkipEmpty = true});
}

// The name is kept as a view, so its text must outlive the list. The returned reference holds only
// until the next Add, which may move the fields.
Fields::Field& Fields::Add(std::string_view name, void* address, const Kind& kind) {
    if (name.starts_with('_')) name.remove_prefix(1);
    return _fields.emplace_back(Field{kind, name, address, nullptr});
}

// Fields are paired by position, not by name, so both lists must come from the same Bind with the
// same order and types. A shorter source makes `at` throw.
void Fields::CopyFrom(const Fields& source, const Remap& remap) {
    for (size_t i = 0; i < _fields.size(); ++i)
        _fields[i].Copy(_fields[i].Address, source._fields.at(i).Address, remap);
}

}  // namespace qm
