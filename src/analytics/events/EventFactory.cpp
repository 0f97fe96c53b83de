/*
 * Assembles event records, giving each an instance id if the caller has none. From checks the
 * event id and then hands over to CreateAnalyticsEvent, which does no such check itself.
 */
#include "analytics/events/EventFactory.h"

#include "core/Error.h"
#include "core/Random.h"

namespace qm {

AnalyticsEvent EventFactory::From(std::string_view eventId, EventParams parameters, AnalyticsEventPriority priority) {
    if (eventId.empty()) {
        throw ArgumentError("Event id must be provided.");
    }
    // The empty instance id asks for a new one, so two events with equal parameters remain
    // distinguishable.
    return CreateAnalyticsEvent(eventId, {}, std::move(parameters), priority);
}

AnalyticsEvent EventFactory::CreateAnalyticsEvent(std::string_view eventId, std::string instanceId,
                                                  EventParams parameters, AnalyticsEventPriority priority) {
    return {.SpecEventId = std::string(eventId),
            .InstanceId = instanceId.empty() ? NewId() : std::move(instanceId),
            .Parameters = std::move(parameters),
            .Priority = priority,
            .ProviderMetadata = {}};
}

}  // namespace qm
