#pragma once

#include <memory>

#include "core/Event.h"
#include "framework/core/MonoSingleton.h"
#include "framework/core/PermissionService.h"

namespace qm {

/// Asks for the tracking and notification permissions and keeps the last known answers.
class PermissionManager final : public MonoSingleton<PermissionManager> {
public:
    /// Raised with whether it is granted, after every request, also when nothing changed.
    Event<bool> OnTrackingConsentChanged;
    Event<bool> OnNotificationConsentChanged;

    PermissionStatus TrackingStatus() const { return _trackingStatus; }
    PermissionStatus NotificationStatus() const { return _notificationStatus; }
    bool IsTrackingGranted() const { return _trackingStatus == PermissionStatus::Granted; }
    bool IsNotificationGranted() const { return _notificationStatus == PermissionStatus::Granted; }
    IPermissionService& Service() const { return *_permissionService; }

    Task<PermissionStatus> RequestTrackingPermissionAsync();
    Task<PermissionStatus> RequestNotificationPermissionAsync();
    /// Reads the status afresh, without asking the player and without an event.
    PermissionStatus GetTrackingStatus() { return _trackingStatus = Service().GetCurrentStatus(); }
    PermissionStatus GetNotificationStatus() { return _notificationStatus = Service().GetNotificationStatus(); }
    void UpdateTrackingStatus(PermissionStatus status, bool emitEvent);
    void UpdateNotificationStatus(PermissionStatus status, bool emitEvent);
    void OverrideService(std::shared_ptr<IPermissionService> service, bool refreshStatus = true);

private:
    bool ShouldSubscribeSceneEvents() const override { return false; }
    void OnAwake() override { RefreshStatuses(); }
    void RefreshStatuses();

    std::shared_ptr<IPermissionService> _permissionService = PermissionServiceFactory::Create();
    PermissionStatus _trackingStatus = PermissionStatus::Unknown;
    PermissionStatus _notificationStatus = PermissionStatus::Unknown;
};

}  // namespace qm
