#pragma once

#include <memory>
#include <string_view>

#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

/// `Unknown` was never decided; `Restricted` is denied for good.
QM_ENUM(PermissionStatus, Unknown, Granted, Denied, Restricted, NotSupported);

inline constexpr std::string_view PostNotificationsPermission = "android.permission.POST_NOTIFICATIONS";

/// One platform's way of asking to track the player and to post notifications.
class IPermissionService {
public:
    virtual ~IPermissionService() = default;

    virtual Task<PermissionStatus> RequestTrackingPermission() = 0;
    virtual Task<PermissionStatus> RequestNotificationPermission() = 0;
    /// The tracking status, without asking.
    virtual PermissionStatus GetCurrentStatus() const = 0;
    virtual PermissionStatus GetNotificationStatus() const = 0;
};

/// Tracking needs no permission here, and notifications only from Android 13 on.
class AndroidPermissionService final : public IPermissionService {
public:
    Task<PermissionStatus> RequestTrackingPermission() override;
    Task<PermissionStatus> RequestNotificationPermission() override;
    PermissionStatus GetCurrentStatus() const override { return PermissionStatus::Granted; }
    PermissionStatus GetNotificationStatus() const override;
};

class iOSPermissionService final : public IPermissionService {
public:
    Task<PermissionStatus> RequestTrackingPermission() override;
    Task<PermissionStatus> RequestNotificationPermission() override;
    PermissionStatus GetCurrentStatus() const override { return PermissionStatus::NotSupported; }
    PermissionStatus GetNotificationStatus() const override { return PermissionStatus::NotSupported; }
};

/// Grants everything, for development.
class EditorPermissionService final : public IPermissionService {
public:
    Task<PermissionStatus> RequestTrackingPermission() override;
    Task<PermissionStatus> RequestNotificationPermission() override;
    PermissionStatus GetCurrentStatus() const override { return PermissionStatus::Granted; }
    PermissionStatus GetNotificationStatus() const override { return PermissionStatus::Granted; }
};

namespace PermissionServiceFactory {
std::shared_ptr<IPermissionService> Create();
}

}  // namespace qm
