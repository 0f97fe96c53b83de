/*
 * Brings up what the game needs from the device and its services: preferences, logging,
 * permissions, consent, Firebase, experiments, analytics, links, push messages and render quality.
 * Most steps are thin and call one manager or bridge, with handlers wired before the service
 * behind them starts. Trouble is reported in two strengths: ReportSetback leaves a log line and a
 * breadcrumb, while ReportNonFatal and ReportConsentFailure send a crash report of their own.
 */
#include "app/boot/steps/PlatformSteps.h"

#include "analytics/Analytics.h"
#include "analytics/consent/AnalyticsConsentController.h"
#include "analytics/consent/UmpConsentFlow.h"
#include "analytics/providers/FirebaseInitializer.h"
#include "analytics/wiring/AbTestDeviceDiagnostics.h"
#include "analytics/wiring/AbTestExperiment.h"
#include "analytics/wiring/AnalyticsIdentityBridge.h"
#include "analytics/wiring/AnalyticsUserPropertyBridge.h"
#include "app/auth/AuthManager.h"
#include "app/notifications/PushNotificationManager.h"
#include "app/quality/AutoQualityManager.h"
#include "app/quality/RenderScaleApplier.h"
#include "app/social/DeeplinkManager.h"
#include "app/support/InstallationSupportCodeStore.h"
#include "app/support/SupportCodeDiagnosticKeyBinder.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "framework/core/LogPolicy.h"
#include "framework/core/PermissionManager.h"
#include "platform/CrashService.h"
#include "platform/DebugPanel.h"
#include "platform/Ports.h"
#include "platform/RemoteConfig.h"
#include "ui/windows/invite/InviteReferralWindow.h"

namespace qm {
namespace {

constexpr LogLevel DevelopmentLogFilter = LogLevel::Debug;
constexpr LogLevel ReleaseLogFilter = LogLevel::Error;
constexpr std::string_view ExperimentInfoParameterName = "experiment_info";

// For trouble that the boot can work around. A breadcrumb is context for a later crash report, not
// a report in itself.
void ReportSetback(const std::string& message) {
    Log::Error(message);
    Analytics::Diagnostics::LogBreadcrumb(message);
}

// The text is wrapped in an Error because the reporter takes an exception pointer. Sending is not
// awaited, so a slow report does not hold up the consent flow.
void ReportConsentFailure(const std::string& message) {
    const std::string text = "[Boot] UmpConsentTask: " + message;
    Log::Error(text);
    Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error(text))).Forget();
}

void ReportParseFailure(const std::string& detail) {
    ReportSetback("[Boot] WireAbTestExperimentTask: " + detail + ". 실험 없음(대조군)으로 계속 부팅합니다.");
}

// Serves both the boot and the device diagnostics, which get it as a callback and may run it
// again. If reading throws, the default state is still configured and pushed, so an earlier
// assignment does not linger. The reporter may be empty, hence the check before it is called.
AbTestExperimentState ApplyAssignmentFromRemoteConfig(const AbTestFailureReporter& reportFailure) {
    AbTestExperimentState state;
    try {
        const std::string info = Ports::Get<IRemoteConfig>().GetString(ExperimentInfoParameterName);
        state = AbTestExperimentInfoParser::Parse(info, reportFailure);
    } catch (const std::exception& error) {
        if (reportFailure) reportFailure("experiment_info 읽기 실패: " + Describe(error));
    }
    // Configure comes first: Push is given no state and has to go by what the provider holds.
    AbTestExperimentProvider::Configure(state);
    AbTestUserPropertyBridge::Push();
    return state;
}

}  // namespace

void ReportNonFatal(const std::exception& error) {
    // Applied first, so that the report goes out with the support code attached.
    SupportCodeDiagnosticKeyBinder::EnsureApplied();
    // A new Error is built from the description because copying through the base reference would
    // slice the exception and could lose its message. The text survives, the original type does
    // not.
    Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error(Describe(error)))).Forget();
}

Task<bool> OpenPreferencesTask::RunInternalAsync() {
    Preferences::Open();
    co_return true;
}

Task<bool> InitializeDebuggerSettingsTask::RunInternalAsync() {
    // A development build asks for Debug and up, a release build for Error and up, so most of the
    // boot's own Info and Warning lines are meant for development. LogPolicy::Kept has the last
    // word on the level.
    Log::SetFilter(LogPolicy::Kept(Application::IsDevelopmentBuild ? DevelopmentLogFilter : ReleaseLogFilter));
    Ports::Get<IDebugPanel>().SetEnabled(Application::IsDevelopmentBuild);
    co_return true;
}

Task<bool> RequestNotificationPermissionTask::RunInternalAsync() {
    const auto permissions = PermissionManager::Instance();
    if (!permissions) {
        Log::Error("[Boot] {}: PermissionManager instance is not available.", TaskName());
        co_return false;
    }
    PermissionStatus status = permissions->GetNotificationStatus();
    // Only an undecided player is asked. A refusal is an answer too: it is logged and the step
    // still succeeds.
    if (status == PermissionStatus::Unknown) status = co_await permissions->RequestNotificationPermissionAsync();
    Log::Info("[Boot] Notification permission status: {}", status);
    co_return true;
}

Task<bool> UmpConsentTask::RunInternalAsync() {
    UmpConsentFlow flow;
    // Subscribed before Begin, so that a failure during the start of the flow is heard as well.
    flow.OnFailure.Subscribe(&ReportConsentFailure);
    flow.Begin();
    // The flow moves only when ticked, once a frame. Unscaled time keeps it going even if game
    // time is slowed or stopped. There is no limit here: the loop relies on the flow to complete
    // by itself, after a failure too.
    while (!flow.IsCompleted()) {
        co_await NextFrame();
        flow.Tick(Time::UnscaledDelta());
    }
    // Told before the region is read, so that the line below logs what is known after the flow. An
    // unknown region is logged as empty text.
    AnalyticsConsentController::OnUmpFlowCompleted();
    const auto region = AnalyticsConsentController::LastKnownRegion();
    Log::Info("[Boot] {}: region={} canRequestAds={}", TaskName(), region ? EnumName(*region) : "",
              UmpConsentFlow::CanRequestAds());
    co_return true;
}

Task<bool> RequestTrackingPermissionTask::RunInternalAsync() {
    co_return true;
}

Task<bool> EditorSafeInitializeFirebase::RunAsync() {
    // Passes on the other step's own task, so the work is timed and logged under that step's name.
    return std::make_shared<ConsentGatedInitializeFirebase>()->RunAsync();
}

Task<bool> ConsentGatedInitializeFirebase::RunInternalAsync() {
    // Without Firebase the crash service is not touched, and the step still succeeds.
    if (!co_await FirebaseInitializer::EnsureInitializedAsync()) {
        ReportSetback("[Boot] " + TaskName() + ": Firebase is not usable. Continuing boot without Firebase.");
        co_return true;
    }
    // Has its own catch, so that a crash service that refuses costs only crash collection. If the
    // first call throws, the second is skipped.
    try {
        Ports::Get<ICrashService>().SetCollectionEnabled(true);
        Ports::Get<ICrashService>().SetUncaughtErrorsFatal(true);
    } catch (const std::exception& error) {
        ReportSetback(fmt::format("[Boot] {}: stage 'crashlytics_collection_enable' failed: {}. Continuing boot.",
                                  TaskName(), Describe(error)));
    }
    co_return true;
}

Task<bool> WireAbTestExperimentTask::RunAsync() {
    const AbTestExperimentState state = ApplyAssignmentFromRemoteConfig(ReportParseFailure);
    if (state.HasExperiment()) Log::Info("[Boot] {}: 실험 배정 {}.", TaskName(), state.BuildExpGroupValue());
    // Handed over after the first assignment, so diagnostics can apply the remote value again
    // through the same path.
    AbTestDeviceDiagnosticsBridge::Wire(ApplyAssignmentFromRemoteConfig);
    co_return true;
}

Task<bool> WireCrashReportingTask::RunAsync() {
    // The save and sync code get a plain function to report through, and so need not know the
    // analytics. Until this step has run, their errors do not reach ReportNonFatal.
    SupportCodeDiagnosticKeyBinder::BeginWatching();
    SaveDataController::SetReportNonFatalExceptionCallback(ReportNonFatal);
    RemoteSaveManager::SetReportNonFatalCallback(ReportNonFatal);
    co_return true;
}

Task<bool> TrackAnalyticsEvent::RunInternalAsync() {
    Analytics::Track(_eventId);
    co_return true;
}

Task<bool> WireAnalyticsIdentityTask::RunAsync() {
    AnalyticsIdentityBridge::Wire(AuthManager::Instance());
    co_return true;
}

Task<bool> WireAnalyticsUserPropertyTask::RunAsync() {
    AnalyticsUserPropertyBridge::Wire(InstallationSupportCodeStore::GetOrCreate());
    // Checks the identity bridge, which WireAnalyticsIdentityTask connects, so that step belongs
    // before this one.
    AnalyticsIdentityBridge::AssertIdentityState();
    co_return true;
}

Task<bool> InitializeDeeplinkTask::RunAsync() {
    // Wired first, so that a link delivered while the manager starts already finds its handler.
    InviteReferralWindow::WireDeeplinkOffers();
    DeeplinkManager::Initialize();
    co_return true;
}

Task<bool> InitializePushNotificationTask::RunAsync() {
    // Push messages start even without a session; they are just not tied to one.
    if (const auto session = IAuthSession::Find()) PushNotificationManager::Wire(session);
    PushNotificationManager::Initialize();
    co_return true;
}

Task<bool> InitializeAutoQualityTask::RunInternalAsync() {
    Log::Info("[Boot] Initializing AutoQualityManager...");
    // Installed before the manager is made, so that a scale chosen at its creation can be applied.
    // Instance is called only to create it.
    RenderScaleApplier::Install();
    AutoQualityManager::Instance();
    co_return true;
}

}  // namespace qm
