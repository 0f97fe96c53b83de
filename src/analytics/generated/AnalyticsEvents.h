#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analytics/events/AnalyticsEvent.h"
#include "analytics/generated/EventMacros.h"

namespace qm {

/// The id of each catalogued event under its builder's name: `EventNames::LevelClear` is "level_clear".
struct EventNames {
#define QM_EVENT(builder, id, ...) static constexpr std::string_view builder = id;
#include "analytics/generated/EventList.inc"
};

/// One typed builder for each event of EventList.inc, taking the event's parameters in their order. A builder sends
/// nothing: `Analytics::Track(AnalyticsEvents::LevelClear(level, catCount, difficulty, seed))`.
struct AnalyticsEvents {
    using Text = std::optional<std::string_view>;
    using OptionalText = Text;
    using LongFormText = Text;
    using Int = std::optional<std::int32_t>;
    using Long = std::optional<std::int64_t>;
    using Double = std::optional<double>;
    using Bool = std::optional<bool>;

#define QM_EVENT_ARGUMENT(kind, argument, key, description) kind argument QM_EVENT_DEFAULT_##kind
#define QM_EVENT(builder, id, name, category, priority, tags, route, description, ...) \
    static AnalyticsEvent builder(QM_EVENT_PARAMS(QM_EVENT_ARGUMENT, __VA_ARGS__));
#include "analytics/generated/EventList.inc"
#undef QM_EVENT_ARGUMENT

    /// The short form, for a verdict that reached no campaign.
    static AnalyticsEvent CouponRedeem(Int level, Text result);
};

}  // namespace qm
