#pragma once

#include <string>
#include <string_view>

#include "analytics/events/AnalyticsEvent.h"

namespace qm {

/// The one place where an event gets its instance id. Any thread may call it.
struct EventFactory {
    /// Throws for an empty id.
    static AnalyticsEvent From(std::string_view eventId, EventParams parameters = {},
                               AnalyticsEventPriority priority = AnalyticsEventPriority::Normal);

    /// Keeps `instanceId`, unless it is empty.
    static AnalyticsEvent CreateAnalyticsEvent(std::string_view eventId, std::string instanceId, EventParams parameters,
                                               AnalyticsEventPriority priority);
};

}  // namespace qm
