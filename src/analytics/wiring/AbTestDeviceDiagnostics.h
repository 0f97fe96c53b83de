#pragma once

#include <functional>
#include <optional>
#include <string>

#include "analytics/wiring/AbTestExperiment.h"

namespace qm {

/// What the settings' hidden gesture uses to put a test device into an experiment. Empty until it is wired.
struct AbTestDeviceDiagnostics {
    /// Hears nothing in place of a text when the request failed.
    using Completion = std::function<void(const std::optional<std::string>&)>;

    static AbTestDeviceDiagnostics& Current();
    static bool IsAvailable() { return Current().RequestInstallationId && Current().RequestForceRefresh; }

    std::function<void(Completion)> RequestInstallationId;
    /// Fetches the remote configuration afresh, and answers with the new group value, or "none".
    std::function<void(Completion)> RequestForceRefresh;
};

struct AbTestDeviceDiagnosticsBridge {
    /// The start-up step's routine that reads, stores and reports the assignment.
    using ApplyAssignment = std::function<AbTestExperimentState(const AbTestFailureReporter&)>;

    static void Wire(ApplyAssignment applyAssignmentFromRemoteConfig);
};

}  // namespace qm
