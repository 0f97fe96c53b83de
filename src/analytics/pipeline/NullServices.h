/*
 * Answers network and permission questions with constants: always online, always granted, with no
 * prompt and no state.
 */
#pragma once

#include "framework/core/PermissionService.h"
#include "framework/core/PlatformNetworkMonitor.h"

// Dependencies for a pipeline that has no device behind it.
namespace qm {

class AlwaysOnlineNetwork final : public INetwork {
public:
    bool IsOnline() const override { return true; }
};

/// Grants everything.
class NullPermissionService final : public IPermissionService {
public:
    // Both requests take their answer from the matching getter and return a finished task, so a
    // request and a later status check agree.
    Task<PermissionStatus> RequestTrackingPermission() override { return TaskFromResult(GetCurrentStatus()); }
    Task<PermissionStatus> RequestNotificationPermission() override { return TaskFromResult(GetNotificationStatus()); }
    PermissionStatus GetCurrentStatus() const override { return PermissionStatus::Granted; }
    PermissionStatus GetNotificationStatus() const override { return PermissionStatus::Granted; }
};

}  // namespace qm
