#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/time/DateTime.h"

namespace qm {

/// One value for a "{0}" of a pattern.
class FormatArg {
public:
    template <std::integral T>
    FormatArg(T value) : _value(static_cast<std::int64_t>(value)) {}
    template <std::same_as<bool> T>
        requires std::integral<T>
    FormatArg(T value) : _value(std::string(value ? "True" : "False")) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(const char* value) : _value(std::string(value)) {}
    FormatArg(std::string_view value) : _value(std::string(value)) {}
    FormatArg(std::string value) : _value(std::move(value)) {}
    FormatArg(DateTime value) : _value(value) {}

    /// The value under a pattern of `FormatNumber` or `DateTime::Format`; a text ignores it.
    std::string ToString(std::string_view pattern = {}) const;

private:
    std::variant<std::int64_t, float, double, std::string, DateTime> _value;
};

/// A number as text, the same in every language, rounding halves away from zero.
///   ""  shortest form    "N0"  1,234    "F2"  3.10    "D4"  0042    "X2", "x"  hexadecimal    "P0"  25 %
///   "00", "0.#", "#,0.00"  pictures: 0 is a digit, # a digit if needed; text around them is kept.
inline std::string FormatNumber(const FormatArg& number, std::string_view pattern = {}) {
    return number.ToString(pattern);
}

/// Fills in "{0}", "{1:N0}" and "{2,5}"; "{{" and "}}" are braces. The pattern may come from anywhere: whatever
/// is malformed or names no argument is left as it stands, and the arguments are never read as patterns.
std::string FormatTextWith(std::string_view pattern, std::span<const FormatArg> args);
/// The same, but none where something would be left standing.
std::optional<std::string> TryFormatText(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
    return FormatTextWith(pattern, std::array<FormatArg, sizeof...(Args)>{FormatArg(args)...});
}

}  // namespace qm
