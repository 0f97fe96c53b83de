/*
 * Checks that the parts an analytics core needs are present and throws InvalidOperationError at
 * the first gap. The clock and permission service are required outright; the other needs are
 * waived by a matching custom part.
 */
#include "analytics/pipeline/AnalyticsCoreDependencies.h"

#include "core/Error.h"

namespace qm {

void AnalyticsCoreDependencies::Validate() const {
    const auto require = [](bool isMet, const char* message) {
        if (!isMet) throw InvalidOperationError(message);
    };
    require(Clock != nullptr, "Clock dependency must be provided.");
    require(Network || ProviderHost, "Network dependency must be provided when no custom provider host is supplied.");
    require(Storage || QueuePersistence,
            "Storage dependency must be provided when no custom queue persistence is supplied.");
    // With a custom host a null dispatcher passes, and the AnalyticsCore constructor supplies a
    // default.
    require(MainThreadDispatcher || ProviderHost,
            "Main thread dispatcher must be provided when no custom provider host is supplied.");
    require(MappingStrategy || QueueManager,
            "Mapping strategy must be provided when no custom queue manager is supplied.");
    require(PermissionService != nullptr, "Permission service must be provided.");
}

}  // namespace qm
