#pragma once

#include <optional>
#include <string_view>

namespace qm {

/// What a provider is for, and so which consent it needs.
enum class AnalyticsChannel { Analytics, Diagnostics };

struct AnalyticsChannelExtensions {
    static std::string_view ToChannelString(AnalyticsChannel channel);
    /// Ignores letter case.
    static std::optional<AnalyticsChannel> TryFromString(std::string_view channelString);
    /// Throws for an unknown text.
    static AnalyticsChannel FromString(std::string_view channelString);
};

/// What the player has agreed to.
struct ConsentState {
    static constexpr ConsentState GrantedAll() { return {true, true}; }
    static constexpr ConsentState DeniedAll() { return {false, false}; }

    bool Analytics = false;
    bool Crash = false;

    constexpr ConsentState WithAnalytics(bool value) const { return {value, Crash}; }
    constexpr ConsentState WithCrash(bool value) const { return {Analytics, value}; }
    constexpr bool Allows(AnalyticsChannel channel) const {
        return channel == AnalyticsChannel::Analytics ? Analytics : Crash;
    }
    bool operator==(const ConsentState&) const = default;
};

}  // namespace qm
