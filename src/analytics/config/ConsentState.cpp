/*
 * Converts channels to their text and back, using one function as the source of the texts so that
 * writing and parsing agree.
 */
#include "analytics/config/ConsentState.h"

#include <string>

#include "core/Error.h"
#include "core/text/Strings.h"

namespace qm {

std::string_view AnalyticsChannelExtensions::ToChannelString(AnalyticsChannel channel) {
    return channel == AnalyticsChannel::Analytics ? "analytics" : "diagnostics";
}

// "DIAGNOSTICS" gives `Diagnostics`; a text that matches neither channel, such as an empty one,
// gives no value.
std::optional<AnalyticsChannel> AnalyticsChannelExtensions::TryFromString(std::string_view channelString) {
    for (const auto channel : {AnalyticsChannel::Analytics, AnalyticsChannel::Diagnostics}) {
        if (EqualsIgnoreCase(channelString, ToChannelString(channel))) {
            return channel;
        }
    }
    return std::nullopt;
}

AnalyticsChannel AnalyticsChannelExtensions::FromString(std::string_view channelString) {
    if (const auto channel = TryFromString(channelString)) {
        return *channel;
    }
    throw ArgumentError("Unknown analytics channel: " + std::string(channelString));
}

}  // namespace qm
