#pragma once

#include <string>

#include "app/boot/steps/BootStep.h"

namespace qm {

// The steps that prepare the device's services. One that cannot start is logged, and the boot goes on without it.

/// Opens the settings and the save on the device. A file that cannot be read stops the boot here, with its reason.
QM_BOOT_STEP(OpenPreferencesTask, "OpenPreferences");
QM_BOOT_STEP(InitializeDebuggerSettingsTask, "InitializeDebuggerSettings");
QM_BOOT_STEP(RequestNotificationPermissionTask, "RequestNotificationPermissionTask");
QM_BOOT_STEP(UmpConsentTask, "UmpConsentTask");
/// This platform has no such prompt.
QM_BOOT_STEP(RequestTrackingPermissionTask, "RequestTrackingPermissionTask");
QM_PLAIN_BOOT_STEP(EditorSafeInitializeFirebase);
QM_BOOT_STEP(ConsentGatedInitializeFirebase, "ConsentGatedInitializeFirebase");
QM_PLAIN_BOOT_STEP(WireAbTestExperimentTask);
QM_PLAIN_BOOT_STEP(WireCrashReportingTask);
QM_PLAIN_BOOT_STEP(WireAnalyticsIdentityTask);
QM_PLAIN_BOOT_STEP(WireAnalyticsUserPropertyTask);
QM_PLAIN_BOOT_STEP(InitializeDeeplinkTask);
QM_PLAIN_BOOT_STEP(InitializePushNotificationTask);
QM_BOOT_STEP(InitializeAutoQualityTask, "InitializeAutoQuality");

/// Marks a phase of the start-up.
class TrackAnalyticsEvent final : public SequentialBootTask {
public:
    explicit TrackAnalyticsEvent(std::string eventId) : _eventId(std::move(eventId)) {}
    std::string TaskName() const override { return "TrackAnalyticsEvent_" + _eventId; }

private:
    Task<bool> RunInternalAsync() override;

    std::string _eventId;
};

/// Sends an error that the game survived to the crash reporters, under this installation's support code.
void ReportNonFatal(const std::exception& error);

}  // namespace qm
