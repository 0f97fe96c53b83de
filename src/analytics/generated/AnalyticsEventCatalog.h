#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analytics/events/AnalyticsEvent.h"
#include "core/OrderedMap.h"

namespace qm {

struct GeneratedEventParam {
    std::string Name;
    /// "string", "int", "long", "double" or "bool".
    std::string Type;
    bool Required = true;
    std::string Description;
    std::string DefaultValue;
};

/// One event of the catalog. The pipeline reads its providers and its token; the rest documents the contract.
struct GeneratedEventDefinition {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Category;
    AnalyticsEventPriority Priority = AnalyticsEventPriority::Normal;
    std::vector<std::string> Tags;
    std::vector<GeneratedEventParam> Parameters;
    std::vector<std::string> TargetProviders;
    /// What the attribution service calls the event; empty for one that does not go there.
    std::string AdjustToken;
};

/// The events of EventList.inc, with the tokens of the resource "AttributionTokens". After its first use, which
/// belongs on the main thread, it never changes and any thread may read it.
struct AnalyticsEventCatalog {
    static const OrderedMap<std::string, GeneratedEventDefinition>& Events();
    /// Null for an id that is not catalogued. Case matters.
    static const GeneratedEventDefinition* TryGet(std::string_view eventId) { return Events().Find(eventId); }
};

}  // namespace qm
