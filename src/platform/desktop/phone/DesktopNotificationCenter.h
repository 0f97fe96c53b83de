#pragma once

#include <map>
#include <string>

#include "core/Event.h"
#include "core/Handle.h"
#include "core/json/Json.h"
#include "platform/NotificationCenter.h"

namespace qm {

/// Keeps the scheduled notifications in the data folder. Nothing watches the clock while the game is closed, so what
/// fell due meanwhile is delivered when it next runs.
class DesktopNotificationCenter final : public INotificationCenter, public Tracked {
public:
    static DesktopNotificationCenter& Current();

    DesktopNotificationCenter();

    void RegisterChannel(const NotificationChannel& channel) override { _channels[channel.Id] = channel; }
    void Schedule(const DeviceNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;

    /// Raises `OnDelivered` for each one whose time has come, and forgets it.
    void DeliverDue();
    const std::map<int, DeviceNotification>& Scheduled() const { return _scheduled; }
    bool HasChannel(const std::string& id) const { return _channels.contains(id); }
    const std::map<std::string, NotificationChannel>& Channels() const { return _channels; }

    Event<const DeviceNotification&> OnDelivered;

private:
    /// The game cancels and schedules its whole set at once, mostly to the same effect, so writing waits for a frame.
    void StoreSoon();
    void Store();

    std::map<std::string, NotificationChannel> _channels;
    std::map<int, DeviceNotification> _scheduled;
    Json _stored;
    bool _isStorePending = false;
};

}  // namespace qm
