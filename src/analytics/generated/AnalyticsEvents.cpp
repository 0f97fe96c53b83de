/*
 * Generates the body of each typed builder from the event list, so signatures, keys and ids come
 * from the same rows. A builder only fills an event through the factory.
 */
#include "analytics/generated/AnalyticsEvents.h"

#include "analytics/events/EventFactory.h"

namespace qm {

#define QM_EVENT_ARGUMENT(kind, argument, key, description) kind argument
// An empty optional keeps its key but carries no value; text is copied into the event.
#define QM_EVENT_PAIR(kind, argument, key, description) EventParam(key, argument)
#define QM_EVENT(builder, id, name, category, priority, tags, route, description, ...)         \
    AnalyticsEvent AnalyticsEvents::builder(QM_EVENT_PARAMS(QM_EVENT_ARGUMENT, __VA_ARGS__)) { \
        return EventFactory::From(id, {QM_EVENT_PARAMS(QM_EVENT_PAIR, __VA_ARGS__)});          \
    }
#include "analytics/generated/EventList.inc"

// Overloads the builder of that name and shares its event id.
AnalyticsEvent AnalyticsEvents::CouponRedeem(Int level, Text result) {
    return EventFactory::From(EventNames::CouponRedeem, {{"level", level}, {"result", result}});
}

}  // namespace qm
