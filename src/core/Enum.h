#pragma once

#include <fmt/format.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an enumeration that knows its names, at namespace scope: `QM_ENUM(Mood, Calm, Playful = 5, Sleepy);`
/// A value is an integer literal or a shift of one (`1 << 3`). Such an enumeration prints by name.
#define QM_ENUM(Name, ...)                                              \
    enum class Name : int { __VA_ARGS__ };                              \
    [[maybe_unused]] constexpr std::string_view EnumDeclaration(Name) { \
        return #__VA_ARGS__;                                            \
    }                                                                   \
    static_assert(true)

/// Makes an enumeration a set of bits, with `|`, `&`, `~` and `HasFlag`.
#define QM_FLAGS(Name) [[maybe_unused]] void EnumIsFlags(Name)

namespace qm {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumDeclaration(value); };

template <class E>
concept FlagsEnum = std::is_enum_v<E> && requires(E value) { EnumIsFlags(value); };

namespace detail {

/// The members of one enumeration, read from the text of its declaration.
struct EnumTable {
    explicit EnumTable(std::string_view declaration);

    std::optional<size_t> IndexOf(int value) const;
    std::optional<int> Parse(std::string_view name, bool ignoreCase) const;

    std::vector<std::string_view> Names;
    std::vector<int> Values;
};

template <NamedEnum E>
const EnumTable& TableOf() {
    static const EnumTable table(EnumDeclaration(E{}));
    return table;
}

}  // namespace detail

template <class E>
    requires std::is_enum_v<E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

template <NamedEnum E>
bool IsDefined(E value) {
    return detail::TableOf<E>().IndexOf(ToInt(value)).has_value();
}

/// The member's name; for a value that has none, its number.
template <NamedEnum E>
std::string EnumName(E value) {
    const auto& table = detail::TableOf<E>();
    const auto index = table.IndexOf(ToInt(value));
    return index ? std::string(table.Names[*index]) : std::to_string(ToInt(value));
}

/// The member of that name. Numbers are not names.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    const auto value = detail::TableOf<E>().Parse(name, ignoreCase);
    return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

/// Every member, in the order of declaration.
template <NamedEnum E>
std::span<const E> EnumValues() {
    static const std::vector<E> values = [] {
        std::vector<E> all;
        for (const int value : detail::TableOf<E>().Values) all.push_back(static_cast<E>(value));
        return all;
    }();
    return values;
}

template <FlagsEnum E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(ToInt(a) | ToInt(b));
}
template <FlagsEnum E>
constexpr E operator&(E a, E b) {
    return static_cast<E>(ToInt(a) & ToInt(b));
}
template <FlagsEnum E>
constexpr E operator~(E a) {
    return static_cast<E>(~ToInt(a));
}
template <FlagsEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
template <FlagsEnum E>
constexpr E& operator&=(E& a, E b) {
    return a = a & b;
}
template <FlagsEnum E>
constexpr bool HasFlag(E set, E flag) {
    return (set & flag) == flag;
}

}  // namespace qm

template <qm::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(qm::EnumName(value), context);
    }
};
