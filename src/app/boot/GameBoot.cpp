/*
 * Defines the game's start-up: `Awake` prepares logging, analytics and the frame rate,
 * `GetSequentialTasks` lists the steps in order, and `OnBootFailed` puts up the failure screen.
 * The list passes through `BootProgressReporter`, which looks for the two loading-window steps by
 * type and wraps what lies between them.
 */
#include "app/boot/GameBoot.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsBootstrap.h"
#include "analytics/AnalyticsError.h"
#include "analytics/consent/AnalyticsConsentController.h"
#include "app/boot/BootFailureScreen.h"
#include "app/boot/BootProgressReporter.h"
#include "app/boot/steps/GateSteps.h"
#include "app/boot/steps/LoadingSteps.h"
#include "app/boot/steps/PlatformSteps.h"
#include "app/boot/steps/ServiceSteps.h"
#include "engine/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/boot/CloudTasks.h"
#include "framework/boot/FrameworkTasks.h"
#include "framework/core/LogPolicy.h"
#include "framework/scenes/SceneName.h"

namespace qm {

QM_COMPONENT(GameBoot);

namespace {

constexpr int BootFrameRate = 60;

// Returns the base type, so that steps of different types fit in one list. Arguments are taken by
// value and moved into the step.
template <class T, class... Arguments>
std::shared_ptr<ISequentialBootTask> Step(Arguments... arguments) {
    return std::make_shared<T>(std::move(arguments)...);
}

/// It would grant consent that the player has not given.
void SuppressFrameworkAnalyticsBootstrap() {
    for (const auto& bootstrap : Scenes::FindComponents<AnalyticsBootstrap>()) {
        bootstrap->SetEnabled(false);
        bootstrap->Object().Destroy();
    }
}

}  // namespace

void GameBoot::Bind(Fields& fields) {
    fields.Required("_backdrop", _backdrop);
}

void GameBoot::Awake() {
    LogPolicy::Apply();
    AnalyticsConsentController::InitializeAnalyticsPreemptively();
    SuppressFrameworkAnalyticsBootstrap();
    // The framework's error handler is still used after its bootstrap objects are removed; it is
    // subscribed without an instance.
    Analytics::OnError().Subscribe(&AnalyticsBootstrap::OnAnalyticsError);
    Application::SetTargetFrameRate(BootFrameRate);
    Scenes::OnLoaded().Subscribe(this, [this](Handle<Scene> scene, LoadSceneMode) { HandleSceneLoaded(scene); });
}

void GameBoot::HandleSceneLoaded(Handle<Scene> scene) {
    // The backdrop stays through the earlier scene loads and goes once the town is there. Nothing
    // here turns it on again.
    if (scene->Name() == SceneName::Town) _backdrop->SetActive(false);
}

void GameBoot::OnBootFailed(const std::exception_ptr& error) {
    Boot::OnBootFailed(error);
    // The screen is made under this object, so it is shown only while the object is alive.
    if (IsAlive()) BootFailureScreen::Show(Object(), error);
}

// Builds the whole list before any step runs, so a step's constructor must not count on the work
// of an earlier step; that belongs in its run. The save loads in parallel with the wait for the
// splash, and the pair counts as a single step.
Boot::SequentialTasks GameBoot::GetSequentialTasks() {
    // The place of a step decides whether it moves the loading bar. Between
    // `ShowIntroLoadingWindow` and `RemoveIntroLoadingWindow` there are 22 steps, from unloading
    // the splash to the "loading_complete" event, so each adds 1/22, about 4.5 percent. Steps
    // ahead of that range leave the bar alone, and a step added inside it makes every share
    // smaller.
    return BootProgressReporter::WrapLoadingRange({
        // The device, and what the player allows.
        Step<OpenPreferencesTask>(),
        Step<InitializeDebuggerSettingsTask>(),
        Step<RequestNotificationPermissionTask>(),
        Step<UmpConsentTask>(),
        Step<RequestTrackingPermissionTask>(),
        Step<EditorSafeInitializeFirebase>(),
        Step<InitializeFirebaseRemoteConfig>(),
        Step<WireAbTestExperimentTask>(),
        Step<WireCrashReportingTask>(),

        // The tables and the save, behind the splash.
        Step<RawLoadScene>(SceneName::Manager),
        Step<LoadScene>(SceneName::Splash),
        Step<TrackAnalyticsEvent>("splash_start"),
        Step<LoadGameDataTask>(),
        Step<CompositeTask>(
            ExecutionMode::Parallel,
            CompositeTask::Children{Step<LoadSaveDataTask>(), Step<WaitForSplashComplete>(SceneName::Splash)}),
        Step<TrackAnalyticsEvent>("splash_end"),
        Step<TrackAnalyticsEvent>("loading_start"),
        Step<ShowIntroLoadingWindow>(),
        Step<UnloadScene>(SceneName::Splash),

        // Who is playing, and whether they may.
        Step<EnsureDefaultNicknameTask>(),
        Step<WireAnalyticsIdentityTask>(),
        Step<EditorSafeInitializeAuthSessionTask>(),
        Step<EvaluateBootGateTask>(),
        Step<EvaluateAccountBanTask>(),

        // The rules, and all that follows them.
        Step<InitializeGameLogicTask>(),
        Step<SessionStartResolveBackupTask>(),
        Step<WireAnalyticsUserPropertyTask>(),
        Step<InitializeRedDotTask>(),
        Step<SyncSocialServerStateTask>(),
        Step<InitializeDeeplinkTask>(),
        Step<InitializePushNotificationTask>(),
        Step<InitializeAutoQualityTask>(),
        Step<ResetCatPoopGuideOnAbsenceTask>(),
        Step<EvaluateDailyRolloverTask>(),
        Step<VerifyServerTimeIntegrityTask>(),

        // The town, and the title over it.
        Step<LoadScene>(SceneName::Main),
        Step<LoadScene>(SceneName::Town),
        Step<LoadScene>(SceneName::TownSim),
        Step<ShowEntryWindow>(),
        Step<TrackAnalyticsEvent>("loading_complete"),
        Step<RemoveIntroLoadingWindow>(),
    });
}

}  // namespace qm
