#pragma once

#include <string>

#include "analytics/providers/FirebaseInitializationCoordinator.h"

namespace qm {

/// The one start-up of the cloud services' client library, for which every user of those services waits.
/// An unusable library is a report, never an error.
struct FirebaseInitializer {
    static Task<FirebaseInitializationReport> EnsureInitializedReportAsync(CancellationToken cancellation = {});
    static Task<bool> EnsureInitializedAsync(CancellationToken cancellation = {});

    static bool IsAvailable();
    static std::string DependencyStatusString();
    static FirebaseInitializationState InitializationState();
};

/// "Failed (status=UnavailableMissing, detail=..., retryInMs=1000)"
std::string ToString(const FirebaseInitializationReport& report);

}  // namespace qm
