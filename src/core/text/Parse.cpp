/*
 * Reads numbers and booleans from text, with an empty optional for whatever does not read. All
 * number types share ParseNumber, which relies on std::from_chars because that ignores the locale.
 */
#include "core/text/Parse.h"

#include <charconv>
#include <cmath>

#include "core/text/Strings.h"

namespace qm {
namespace {

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view digits = trimmed;
    // from_chars takes no leading plus. "+-5" keeps its plus and so fails, instead of being read
    // as -5.
    if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);

    Number value{};
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value);
    // The end check refuses "12px", and the last one refuses "inf" and "nan", which from_chars
    // accepts for floating-point types.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<std::uint64_t> ParseUInt64(std::string_view text) {
    return ParseNumber<std::uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

}  // namespace qm
