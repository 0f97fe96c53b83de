#pragma once

#include <string>
#include <vector>

#include "analytics/events/AnalyticsEvent.h"

/// The shape of an event contract, as a tool that produces a catalog holds it.
namespace qm::Spec {

struct EventParamDefinition {
    std::string Name;
    /// "string", "int", "long", "double" or "bool".
    std::string Type;
    bool Required = false;
    std::string Description;
    std::string DefaultValue;
};

struct ProviderOverride {
    std::string Provider;
    std::string Mode;
    std::vector<std::string> Exclude;
};

struct EventDefinition {
    std::string Id;
    std::string Name;
    std::string Description;
    std::string Category;
    AnalyticsEventPriority Priority = AnalyticsEventPriority::Normal;
    std::vector<std::string> Tags;
    std::vector<EventParamDefinition> Parameters;
    std::vector<ProviderOverride> ProviderOverrides;
    std::string AdjustToken;
    std::vector<std::string> TargetProviders;
};

struct EventSpec {
    std::string Version = "1.0.0";
    std::vector<std::string> Providers;
    std::vector<EventDefinition> Events;
};

}  // namespace qm::Spec
