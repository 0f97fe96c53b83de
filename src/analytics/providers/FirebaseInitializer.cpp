/*
 * Runs the cloud services' dependency check through one coordinator shared by the process and
 * turns its results into reports. The two ensuring methods may start the check or join it. The
 * queries for availability, status and state only read a snapshot, so they neither wait nor start
 * anything.
 */
#include "analytics/providers/FirebaseInitializer.h"

#include "core/ProcessState.h"
#include "core/TypeName.h"
#include "platform/CloudServices.h"
#include "platform/Ports.h"

namespace qm {
namespace {

using Coordinator = FirebaseInitializationCoordinator<DependencyStatus>;
using Result = Coordinator::Result;

constexpr const char* LogPrefix = "[FirebaseInitializer]";

Task<Result> CheckAndFixDependenciesAsync() {
    Log::Info("{} Starting Firebase dependency check...", LogPrefix);
    // Caught here so that the detail can name the exception's type. Anything not derived from
    // std::exception goes on to the coordinator, which turns it into a failure with the same
    // status.
    try {
        const DependencyStatus status = co_await Ports::Get<ICloudServices>().CheckAndFixDependenciesAsync();
        if (status == DependencyStatus::Available) {
            Log::Info("{} Firebase dependencies resolved successfully.", LogPrefix);
            co_return Result::FromSuccess(status, "dependencies_available");
        }
        Log::Error("{} Could not resolve all Firebase dependencies: {}", LogPrefix, status);
        co_return Result::FromFailure(status, fmt::format("dependency_status={}", status));
    } catch (const std::exception& error) {
        Log::Error("{} Firebase initialization failed: {}", LogPrefix, error.what());
        co_return Result::FromFailure(
            DependencyStatus::UnavailableOther,
            fmt::format("dependency_check_threw:{}:{}", TypeName(typeid(error)), error.what()));
    }
}

std::mutex gate;
ProcessState<std::shared_ptr<Coordinator>> coordinator;

Coordinator& TheCoordinator() {
    // Snapshots may be asked for on any thread, and two first calls at once must end up with the
    // same coordinator, or the check could run twice.
    const std::scoped_lock lock(gate);
    if (!*coordinator) {
        *coordinator =
            std::make_shared<Coordinator>(CheckAndFixDependenciesAsync, DependencyStatus::UnavailableOther, LogPrefix);
    }
    return **coordinator;
}

}  // namespace

Task<FirebaseInitializationReport> FirebaseInitializer::EnsureInitializedReportAsync(CancellationToken cancellation) {
    const Result result = co_await TheCoordinator().EnsureInitializedAsync(cancellation);
    // The retry time is read after the wait, so it counts from now: close to 1000 after a first
    // failure, 0 after a success.
    co_return FirebaseInitializationReport{result.Outcome, EnumName(result.Status), result.Detail,
                                           TheCoordinator().GetSnapshot().RetryEligibleInMs};
}

Task<bool> FirebaseInitializer::EnsureInitializedAsync(CancellationToken cancellation) {
    co_return (co_await EnsureInitializedReportAsync(cancellation)).IsSucceeded();
}

bool FirebaseInitializer::IsAvailable() {
    // False until an attempt has succeeded, including while one is running.
    return TheCoordinator().GetSnapshot().IsSucceeded;
}

std::string FirebaseInitializer::DependencyStatusString() {
    // Gives "UnavailableOther" before the first check has finished, the same as after a check that
    // threw.
    return EnumName(TheCoordinator().GetSnapshot().Status);
}

FirebaseInitializationState FirebaseInitializer::InitializationState() {
    return TheCoordinator().GetSnapshot().State;
}

std::string ToString(const FirebaseInitializationReport& report) {
    return fmt::format("{} (status={}, detail={}, retryInMs={})", report.Outcome, report.Status, report.Detail,
                       report.RetryEligibleInMs);
}

}  // namespace qm
