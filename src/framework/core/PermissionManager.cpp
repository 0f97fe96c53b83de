/*
 * Forwards permission requests to the current service, stores each answer and then raises the
 * matching event. `OnAwake` fills both statuses without events.
 */
#include "framework/core/PermissionManager.h"

namespace qm {

QM_COMPONENT(PermissionManager);

Task<PermissionStatus> PermissionManager::RequestTrackingPermissionAsync() {
    // This copy keeps the service alive during the await, even if `OverrideService` replaces it
    // meanwhile.
    const auto service = _permissionService;
    const PermissionStatus status = co_await service->RequestTrackingPermission();
    UpdateTrackingStatus(status, true);
    co_return status;
}

void PermissionManager::UpdateTrackingStatus(PermissionStatus status, bool emitEvent) {
    // Stored before the event, because `IsTrackingGranted` reads it, and so may listeners.
    _trackingStatus = status;
    if (emitEvent) OnTrackingConsentChanged.Raise(IsTrackingGranted());
}

Task<PermissionStatus> PermissionManager::RequestNotificationPermissionAsync() {
    const auto service = _permissionService;
    const PermissionStatus status = co_await service->RequestNotificationPermission();
    UpdateNotificationStatus(status, true);
    co_return status;
}

void PermissionManager::UpdateNotificationStatus(PermissionStatus status, bool emitEvent) {
    _notificationStatus = status;
    // Listeners get only a yes or no: `Denied`, `Restricted` and `NotSupported` all arrive as
    // false.
    if (emitEvent) OnNotificationConsentChanged.Raise(IsNotificationGranted());
}

void PermissionManager::OverrideService(std::shared_ptr<IPermissionService> service, bool refreshStatus) {
    if (!service) throw ArgumentError("service");
    _permissionService = std::move(service);
    if (refreshStatus) RefreshStatuses();
}

void PermissionManager::RefreshStatuses() {
    // Called for their side effect: each getter stores what it reads.
    GetTrackingStatus();
    GetNotificationStatus();
}

}  // namespace qm
