/*
 * Passes the calls through Execute, which looks up the notification centre and catches its
 * exceptions, so callers get no sign of a failure. Channels are registered on demand: the shared
 * state remembers which ids have been registered, scheduling adds a missing one first, and
 * renaming goes over just those.
 */
#include "app/notifications/MobileNotificationBridge.h"

#include <set>
#include <utility>

#include "core/Log.h"
#include "engine/text/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/Ports.h"

namespace qm::MobileNotificationBridge {
namespace {

struct BridgeState {
    // Holds views and not copies, so an id put in here must outlive the state, as the constants in
    // the header do.
    std::set<std::string_view> RegisteredChannels;
    bool HasLoggedFailure = false;
};

ProcessState<BridgeState> state;

template <class Operation>
void Execute(Operation operation) {
    // The lookup of the port lies inside the try as well, so a failure there is treated like one
    // in the operation.
    try {
        operation(Ports::Get<INotificationCenter>());
    } catch (const std::exception& error) {
        // The flag is shared by all operations: a cancel that fails first also silences a schedule
        // that fails later.
        if (!std::exchange(state->HasLoggedFailure, true)) Log::Exception(error);
    }
}

void RegisterChannel(INotificationCenter& center, std::string_view channelId) {
    // Read at each registration, which is how registering again picks up the current language.
    const std::string appName = Localization::Get("AppName");
    center.RegisterChannel({.Id = std::string(channelId), .Name = appName, .Description = appName});
}

void EnsureChannel(INotificationCenter& center, std::string_view channelId) {
    if (state->RegisteredChannels.contains(channelId)) return;
    RegisterChannel(center, channelId);
    // Noted only after the registration went through; if that throws, the next use tries again.
    state->RegisteredChannels.insert(channelId);
}

}  // namespace

void ScheduleNotification(const NotificationScheduleRequest& request) {
    Execute([&](INotificationCenter& center) {
        // Must come before Schedule, since Android does not show a notification whose channel does
        // not exist.
        EnsureChannel(center, AndroidChannelId);
        center.Schedule({.Id = request.NotificationId,
                         .ChannelId = std::string(AndroidChannelId),
                         .IntentData = request.Identifier,
                         .Title = request.Title,
                         .Text = request.Message,
                         .SmallIcon = std::string(AndroidSmallIconName),
                         .FireTimeLocal = request.FireTimeLocal});
    });
}

void CancelNotification(int notificationId) {
    Execute([&](INotificationCenter& center) { center.Cancel(notificationId); });
}

void CancelAllNotifications() {
    Execute([](INotificationCenter& center) { center.CancelAll(); });
}

void RegisterRemoteChannel() {
    Execute([](INotificationCenter& center) { EnsureChannel(center, AndroidRemoteChannelId); });
}

void RenameChannels() {
    // Registering a channel again keeps the player's settings for it and replaces its name.
    Execute([](INotificationCenter& center) {
        for (const std::string_view channelId : state->RegisteredChannels) RegisterChannel(center, channelId);
    });
}

}  // namespace qm::MobileNotificationBridge
