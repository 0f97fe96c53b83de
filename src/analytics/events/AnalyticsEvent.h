#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

using TextMap = std::map<std::string, std::string, std::less<>>;

/// Every kind of value that an event can carry; anything else is refused by the compiler. The first is "no value".
using EventValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, double, bool>;

/// One named value of an event.
struct EventParam {
    EventParam(std::string_view key, EventValue value) : Key(key), Value(std::move(value)) {}
    EventParam(std::string_view key, std::nullopt_t) : Key(key) {}

    template <std::convertible_to<std::string_view> T>
    EventParam(std::string_view key, const T& text) : Key(key), Value(std::string(text)) {}

    template <class T>
    EventParam(std::string_view key, const std::optional<T>& value)
        : EventParam(value ? EventParam(key, *value) : EventParam(key, std::nullopt)) {}

    bool HasValue() const { return !std::holds_alternative<std::monostate>(Value); }
    bool operator==(const EventParam&) const = default;

    std::string Key;
    EventValue Value;
};

using EventParams = std::vector<EventParam>;

/// The pipeline treats `High` like `Normal`; a `Critical` event jumps the queue.
enum class AnalyticsEventPriority { Normal, High, Critical };

/// One occurrence of an event. Made by `EventFactory` or by a builder of `AnalyticsEvents`.
struct AnalyticsEvent {
    /// The key of `ProviderMetadata` under which the attribution token travels.
    static constexpr std::string_view AdjustTokenMetadataKey = "Adjust_Token";

    /// The id in the catalog, which providers send as the event's name.
    std::string SpecEventId;
    std::string InstanceId;
    EventParams Parameters;
    AnalyticsEventPriority Priority = AnalyticsEventPriority::Normal;
    TextMap ProviderMetadata;

    bool IsCritical() const { return Priority == AnalyticsEventPriority::Critical; }
    const std::string& NameOrInstanceId() const { return SpecEventId.empty() ? InstanceId : SpecEventId; }
};

}  // namespace qm
