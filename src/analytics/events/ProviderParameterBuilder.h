#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/events/AnalyticsEvent.h"
#include "core/OrderedMap.h"

namespace qm {

using ParameterMap = OrderedMap<std::string, EventValue>;

/// Turns an event's parameters into what providers take: a map, a log text, or a value of the kind that they need.
struct ProviderParameterBuilder {
    /// Leaves out parameters without a key or a value. Of two with one key the later wins.
    static ParameterMap ToDictionary(const AnalyticsEvent& event);

    /// "{ level: 12, mode: hard }"
    static std::string ToLogString(const AnalyticsEvent& event);
    static std::string ToLogString(const ParameterMap& parameters);

    template <class Items, class KeySelector, class ValueSelector>
    static std::string FormatLogString(const Items& items, KeySelector keyOf, ValueSelector valueOf) {
        std::string text;
        for (const auto& item : items) {
            const std::string& key = std::invoke(keyOf, item);
            if (key.empty()) continue;
            text += (text.empty() ? "{ " : ", ") + key + ": " + ToText(std::invoke(valueOf, item));
        }
        return text.empty() ? "{}" : text + " }";
    }

    static std::string ToText(const EventValue& value);
    static std::string TextOr(const ParameterMap& parameters, std::string_view key, std::string_view fallback = {});
    /// Any number, or a text that reads as one.
    static std::optional<double> FindDouble(const ParameterMap& parameters, std::string_view key);
    /// A fraction is cut toward zero; a 64-bit integer gives its low half.
    static std::optional<int> FindInt(const ParameterMap& parameters, std::string_view key);
};

}  // namespace qm
