/*
 * Converts event parameters into maps, log text and single typed values. The readers visit the
 * variant held under a key, and a missing key is treated like a parameter without a value when a
 * number is wanted. Both log forms share one formatter and differ only in how they reach key and
 * value.
 */
#include "analytics/events/ProviderParameterBuilder.h"

#include <fmt/format.h>
#include <cmath>
#include <limits>

#include "core/text/Parse.h"

namespace qm {
namespace {

// C++ counts bool as arithmetic; excluding it keeps true from being read as the number 1.
template <class T>
constexpr bool IsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

}  // namespace

ParameterMap ProviderParameterBuilder::ToDictionary(const AnalyticsEvent& event) {
    ParameterMap map;
    for (const EventParam& parameter : event.Parameters) {
        if (!parameter.Key.empty() && parameter.HasValue()) map.Set(parameter.Key, parameter.Value);
    }
    return map;
}

std::string ProviderParameterBuilder::ToLogString(const AnalyticsEvent& event) {
    // Unlike the map, the log keeps parameters without a value, printed as "null", and shows
    // repeated keys.
    return FormatLogString(event.Parameters, &EventParam::Key, &EventParam::Value);
}

std::string ProviderParameterBuilder::ToLogString(const ParameterMap& parameters) {
    return FormatLogString(parameters, &ParameterMap::value_type::first, &ParameterMap::value_type::second);
}

std::string ProviderParameterBuilder::ToText(const EventValue& value) {
    return std::visit(
        []<class T>(const T& held) -> std::string {
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else {
                return fmt::format("{}", held);
            }
        },
        value);
}

std::string ProviderParameterBuilder::TextOr(const ParameterMap& parameters, std::string_view key,
                                             std::string_view fallback) {
    // The fallback covers only a missing key; a stored "no value" comes back as "null".
    const EventValue* value = parameters.Find(key);
    return value ? ToText(*value) : std::string(fallback);
}

std::optional<double> ProviderParameterBuilder::FindDouble(const ParameterMap& parameters, std::string_view key) {
    return std::visit(
        []<class T>(const T& held) -> std::optional<double> {
            if constexpr (IsNumber<T>) return static_cast<double>(held);
            if constexpr (std::is_same_v<T, std::string>) return ParseDouble(held);
            // Reached by a bool, by "no value" and by a missing key, for which GetOr supplies an
            // empty variant.
            return std::nullopt;
        },
        parameters.GetOr(key, {}));
}

std::optional<int> ProviderParameterBuilder::FindInt(const ParameterMap& parameters, std::string_view key) {
    return std::visit(
        []<class T>(const T& held) -> std::optional<int> {
            if constexpr (std::is_floating_point_v<T>) {
                // Casting a floating value outside the range of int is undefined, so it is refused
                // first. The negated comparison also catches NaN, for which a plain "greater than"
                // would be false.
                if (!(std::abs(static_cast<double>(held)) <= std::numeric_limits<int>::max())) return std::nullopt;
            }
            // For example, -3.7 gives -3, and the 64-bit 4294967301 gives 5.
            if constexpr (IsNumber<T>) return static_cast<int>(held);
            if constexpr (std::is_same_v<T, std::string>) return ParseInt(held);
            return std::nullopt;
        },
        parameters.GetOr(key, {}));
}

}  // namespace qm
