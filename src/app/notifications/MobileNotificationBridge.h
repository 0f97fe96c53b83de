#pragma once

#include <string>
#include <string_view>

#include "core/time/DateTime.h"

namespace qm {

struct NotificationScheduleRequest {
    int NotificationId = 0;
    std::string Identifier;
    std::string Title;
    std::string Message;
    DateTime FireTimeLocal;
};

/// The only code that talks to the device's notification centre. It never throws, and logs only the first failure.
namespace MobileNotificationBridge {

inline constexpr std::string_view AndroidChannelId = "quiltmoor_local_notification";
inline constexpr std::string_view AndroidRemoteChannelId = "quiltmoor_remote_notification";
inline constexpr std::string_view AndroidSmallIconName = "ic_stat_notification";

void ScheduleNotification(const NotificationScheduleRequest& request);
void CancelNotification(int notificationId);
void CancelAllNotifications();
/// The channel on which pushed notifications arrive.
void RegisterRemoteChannel();
/// Gives the channels registered so far the game's name in the current language, as the device's settings list them.
void RenameChannels();

}  // namespace MobileNotificationBridge
}  // namespace qm
