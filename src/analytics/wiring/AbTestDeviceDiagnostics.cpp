/*
 * Fills the two process-wide diagnostic hooks with detached coroutines that answer through a
 * completion. A caught failure goes to the log and the breadcrumbs, and the completion then hears
 * nothing in place of a text.
 */
#include "analytics/wiring/AbTestDeviceDiagnostics.h"

#include <utility>

#include "analytics/Analytics.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "platform/Installations.h"
#include "platform/Ports.h"
#include "platform/RemoteConfig.h"

namespace qm {
namespace {

using Completion = AbTestDeviceDiagnostics::Completion;

ProcessState<AbTestDeviceDiagnostics> hooks;

void ReportFailure(const std::string& detail) {
    const std::string message = "[AbTest] AbTestDeviceDiagnosticsBridge: " + detail;
    Log::Error(message);
    Analytics::Diagnostics::LogBreadcrumb(message);
}

Task<> RequestInstallationIdAsync(Completion completion) {
    std::optional<std::string> answer;
    try {
        const std::string id = co_await Ports::Get<IInstallations>().GetIdAsync();
        // An empty id is answered as nothing too, but without a failure report.
        if (!id.empty()) answer = id;
    } catch (const std::exception& error) {
        ReportFailure("Installations 설치 ID 조회 실패: " + Describe(error));
    }
    // Stands after the try block, so a caught failure still gets its answer and an exception from
    // the completion itself is not reported as a failed lookup.
    completion(answer);
}

Task<> ForceRefreshAsync(AbTestDeviceDiagnosticsBridge::ApplyAssignment applyAssignment, Completion completion) {
    std::optional<std::string> answer;
    try {
        const auto config = Ports::Share<IRemoteConfig>();
        co_await config->FetchAsync(TimeSpan());
        // A fetch can end without success and without throwing. Throwing here skips activation and
        // assignment, and leaves the answer empty.
        if (const FetchStatus status = config->Info().LastFetchStatus; status != FetchStatus::Success) {
            throw IoError(fmt::format("LastFetchStatus '{}'", status));
        }
        co_await config->ActivateAsync();
        const AbTestExperimentState state = applyAssignment(ReportFailure);
        // Ids "7" and "b" answer "7_b". "none" tells a refresh that found no experiment from one
        // that failed.
        answer = state.HasExperiment() ? state.BuildExpGroupValue() : "none";
    } catch (const std::exception& error) {
        ReportFailure("RemoteConfig 강제 갱신 실패: " + Describe(error));
    }
    completion(answer);
}

}  // namespace

AbTestDeviceDiagnostics& AbTestDeviceDiagnostics::Current() {
    return *hooks;
}

void AbTestDeviceDiagnosticsBridge::Wire(ApplyAssignment applyAssignmentFromRemoteConfig) {
    hooks->RequestInstallationId = [](Completion done) { RequestInstallationIdAsync(std::move(done)).Forget(); };
    // The coroutine takes its own copy of the routine, so wiring again during a fetch does not
    // disturb it.
    hooks->RequestForceRefresh = [apply = std::move(applyAssignmentFromRemoteConfig)](Completion done) {
        ForceRefreshAsync(apply, std::move(done)).Forget();
    };
}

}  // namespace qm
