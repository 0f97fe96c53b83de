#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/async/Task.h"
#include "core/json/Json.h"

namespace qm {

QM_ENUM(FirebaseInitializationOutcome, Succeeded, Failed, TimedOut, CircuitOpen);

/// How the shared start-up of the cloud services' client library went.
struct FirebaseInitializationReport {
    bool IsSucceeded() const { return Outcome == FirebaseInitializationOutcome::Succeeded; }

    FirebaseInitializationOutcome Outcome = FirebaseInitializationOutcome::Failed;
    /// The name of the library's dependency status.
    std::string Status;
    std::string Detail;
    std::int64_t RetryEligibleInMs = 0;
};

/// Where the framework calls up into the game, which sets these before its boot runs.
struct FrameworkHooks {
    static FrameworkHooks& Current();

    /// Tracks an analytics event; the parameters are texts and integers, in order.
    std::function<void(std::string_view eventId, const JsonObject& parameters)> Track = [](auto, auto&) {};
    std::function<void(std::string_view message)> LogBreadcrumb = [](auto) {};
    /// Until the game sets its own, this runs the library's check directly.
    std::function<Task<FirebaseInitializationReport>()> EnsureCloudInitialized = CheckCloudDependenciesAsync;

private:
    static Task<FirebaseInitializationReport> CheckCloudDependenciesAsync();
};

}  // namespace qm
