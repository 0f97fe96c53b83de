/*
 * Implements the permission service for each platform, and the factory hands out the Android one.
 * Only Android's notification request can prompt the player, through the permissions port. The
 * other requests give a fixed answer one frame later.
 */
#include "framework/core/PermissionService.h"

#include <charconv>

#include "core/Log.h"
#include "engine/tasks/Waits.h"
#include "platform/Device.h"
#include "platform/Permissions.h"
#include "platform/Ports.h"

namespace qm {
namespace {

constexpr int Android13ApiLevel = 33;

/// 0 when the system's description names none.
int ApiLevel() {
    // With "API-33" in the description, parsing starts after the dash, stops at the first
    // character that is not a digit and gives 33. If no digits follow, `level` stays 0.
    constexpr std::string_view Prefix = "API-";
    const std::string& system = Ports::Get<IDevice>().Info().OperatingSystem;
    int level = 0;
    if (const std::size_t found = system.find(Prefix); found != std::string::npos) {
        std::from_chars(system.data() + found + Prefix.size(), system.data() + system.size(), level);
    }
    return level;
}

// The text is taken by value so that the coroutine owns it across the wait.
Task<PermissionStatus> AnswerNextFrame(PermissionStatus status, std::string logLine = "") {
    co_await NextFrame();
    if (!logLine.empty()) Log::Info(logLine);
    co_return status;
}

Task<PermissionStatus> PromptForNotifications() {
    const auto answer = co_await Ports::Get<IPermissions>().RequestAsync(std::string(PostNotificationsPermission));
    if (answer == PermissionAnswer::Granted) co_return PermissionStatus::Granted;
    // Any answer other than granted or denied counts as `Restricted`.
    co_return answer == PermissionAnswer::Denied ? PermissionStatus::Denied : PermissionStatus::Restricted;
}

}  // namespace

Task<PermissionStatus> AndroidPermissionService::RequestTrackingPermission() {
    return AnswerNextFrame(PermissionStatus::Granted);
}

Task<PermissionStatus> AndroidPermissionService::RequestNotificationPermission() {
    const PermissionStatus status = GetNotificationStatus();
    // A status already granted returns as a finished task, without a prompt. That includes every
    // system below API level 33, where `GetNotificationStatus` reports `Granted`.
    return status == PermissionStatus::Granted ? TaskFromResult(status) : PromptForNotifications();
}

PermissionStatus AndroidPermissionService::GetNotificationStatus() const {
    // An unknown level is 0 and so counts as older than 33. The port is asked only from 33 on,
    // since the first test ends the check.
    const bool mayPost =
        ApiLevel() < Android13ApiLevel || Ports::Get<IPermissions>().IsHeld(PostNotificationsPermission);
    return mayPost ? PermissionStatus::Granted : PermissionStatus::Denied;
}

Task<PermissionStatus> iOSPermissionService::RequestTrackingPermission() {
    return AnswerNextFrame(PermissionStatus::NotSupported);
}

Task<PermissionStatus> iOSPermissionService::RequestNotificationPermission() {
    return AnswerNextFrame(PermissionStatus::NotSupported);
}

Task<PermissionStatus> EditorPermissionService::RequestTrackingPermission() {
    return AnswerNextFrame(PermissionStatus::Granted, "[Permission] Editor mock ATT permission granted.");
}

Task<PermissionStatus> EditorPermissionService::RequestNotificationPermission() {
    return AnswerNextFrame(PermissionStatus::Granted, "[Permission] Editor mock notification permission granted.");
}

std::shared_ptr<IPermissionService> PermissionServiceFactory::Create() {
    return std::make_shared<AndroidPermissionService>();
}

}  // namespace qm
