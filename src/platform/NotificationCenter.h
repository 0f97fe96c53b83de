#pragma once

#include <string>

#include "core/time/DateTime.h"

namespace qm {

/// A kind of notification, as the device's settings list it. All are of default importance.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
};

struct DeviceNotification {
    int Id = 0;
    std::string ChannelId;
    /// What the game is given when the player taps it.
    std::string IntentData;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    DateTime FireTimeLocal;
};

/// The device's scheduled notifications, which outlast the process. Any call may throw.
class INotificationCenter {
public:
    virtual ~INotificationCenter() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Replaces one with the same id.
    virtual void Schedule(const DeviceNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace qm
