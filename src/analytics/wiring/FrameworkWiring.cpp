// The framework stands below analytics, and reaches it through hooks.

#include "analytics/Analytics.h"
#include "analytics/providers/FirebaseInitializer.h"
#include "engine/Engine.h"
#include "framework/core/FrameworkHooks.h"

namespace qm {
namespace {

// Converts the framework's JSON values to event parameters, in the order in which the object
// yields them.
void Track(std::string_view eventId, const JsonObject& values) {
    EventParams parameters;
    for (const auto& [key, value] : values) {
        // Integers stay numbers; whatever else comes is passed as the text that StringOr() gives.
        parameters.emplace_back(key, value.IsInteger() ? EventValue(value.AsInt()) : EventValue(value.StringOr()));
    }
    Analytics::Track(eventId, std::move(parameters));
}

void SetFrameworkHooks() {
    FrameworkHooks& hooks = FrameworkHooks::Current();
    hooks.Track = Track;
    hooks.LogBreadcrumb = Analytics::Diagnostics::LogBreadcrumb;
    hooks.EnsureCloudInitialized = [] { return FirebaseInitializer::EnsureInitializedReportAsync(); };
}

}  // namespace

// Set this early so that the hooks are filled before code in the first scene reaches for them.
QM_FRAME_SYSTEM(BeforeFirstScene, SetFrameworkHooks);

}  // namespace qm
