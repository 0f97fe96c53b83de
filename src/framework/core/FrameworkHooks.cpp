/*
 * Holds the process's one set of hooks and the default cloud check behind
 * `EnsureCloudInitialized`.
 */
#include "framework/core/FrameworkHooks.h"

#include "core/ProcessState.h"
#include "platform/CloudServices.h"
#include "platform/Ports.h"

namespace qm {

FrameworkHooks& FrameworkHooks::Current() {
    static ProcessState<FrameworkHooks> hooks;
    return *hooks;
}

Task<FirebaseInitializationReport> FrameworkHooks::CheckCloudDependenciesAsync() {
    using enum FirebaseInitializationOutcome;
    const DependencyStatus status = co_await Ports::Get<ICloudServices>().CheckAndFixDependenciesAsync();
    // Every status but `Available` becomes `Failed`; this default yields neither `TimedOut` nor
    // `CircuitOpen`, and leaves `Detail` empty.
    co_return {.Outcome = status == DependencyStatus::Available ? Succeeded : Failed, .Status = EnumName(status)};
}

}  // namespace qm
