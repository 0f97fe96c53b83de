/*
 * Holds the schedule as a map by id and mirrors it to a device file. Changes only ask for a write;
 * one posted job then saves the whole set, and `_stored` lets it skip contents that are the same
 * as before. Nothing is delivered by a timer: that takes a call of `DeliverDue` or `CancelAll`.
 */
#include "platform/desktop/phone/DesktopNotificationCenter.h"

#include <algorithm>
#include <vector>

#include "core/Error.h"
#include "core/Log.h"
#include "core/async/Workers.h"
#include "core/json/JsonFields.h"
#include "core/time/Clock.h"
#include "platform/Ports.h"
#include "platform/desktop/DeviceFile.h"

namespace qm {

QM_DESKTOP_PORT(INotificationCenter, DesktopNotificationCenter);

namespace {

constexpr std::string_view FileName = "notifications";

struct StoredNotification : DeviceNotification {
    void Describe(JsonFields& fields) {
        fields("id", Id);
        fields("channel", ChannelId);
        fields("data", IntentData);
        fields("title", Title);
        fields("text", Text);
        fields("icon", SmallIcon);
        fields("at", FireTimeLocal);
    }
};

}  // namespace

DesktopNotificationCenter& DesktopNotificationCenter::Current() {
    return Ports::GetAs<INotificationCenter, DesktopNotificationCenter>();
}

DesktopNotificationCenter::DesktopNotificationCenter() : _stored(DeviceFile::Load(FileName)) {
    try {
        // The whole list is converted before the first entry is added, so a damaged one gives an
        // empty schedule, not half of one.
        for (const auto& notification : FromJson<std::vector<StoredNotification>>(_stored)) {
            _scheduled[notification.Id] = notification;
        }
    } catch (const FormatError& error) {
        Log::Warning("[Notifications] The stored schedule is damaged: {}", error.what());
    }
}

void DesktopNotificationCenter::Schedule(const DeviceNotification& notification) {
    // Channels are not saved, so they must be registered in each run before anything is scheduled
    // on them.
    if (!HasChannel(notification.ChannelId)) throw NotFoundError("no notification channel " + notification.ChannelId);
    _scheduled[notification.Id] = notification;
    StoreSoon();
}

void DesktopNotificationCenter::Cancel(int id) {
    if (_scheduled.erase(id)) StoreSoon();
}

void DesktopNotificationCenter::CancelAll() {
    // A phone would have shown these while the player was away.
    DeliverDue();
    if (!std::exchange(_scheduled, {}).empty()) StoreSoon();
}

void DesktopNotificationCenter::DeliverDue() {
    if (_scheduled.empty()) return;
    const DateTime now = Clock::Now();
    // Copied out first, because `Cancel` and the handlers of `OnDelivered` can change the map,
    // which would break a loop over it.
    std::vector<DeviceNotification> due;
    for (const auto& [id, notification] : _scheduled) {
        if (notification.FireTimeLocal <= now) due.push_back(notification);
    }
    // The map is walked by id, so notifications due at the same moment stay in the order of their
    // ids.
    std::ranges::stable_sort(due, {}, &DeviceNotification::FireTimeLocal);
    for (const DeviceNotification& notification : due) {
        // Forgotten before the event, so a handler may schedule the same id again without losing
        // it.
        Cancel(notification.Id);
        OnDelivered.Raise(notification);
    }
}

void DesktopNotificationCenter::StoreSoon() {
    // Later changes need no job of their own, as `Store` reads the map only when it runs.
    if (std::exchange(_isStorePending, true)) return;
    MainThread::Post([self = Handle<DesktopNotificationCenter>(this)] {
        // The object may be gone by the time the job runs.
        if (self) self->Store();
    });
}

void DesktopNotificationCenter::Store() {
    _isStorePending = false;
    std::vector<StoredNotification> list;
    for (const auto& [id, notification] : _scheduled) list.push_back({notification});
    const Json contents = ToJson(list);
    // Cancelling ids 1 and 2 and scheduling both again unchanged gives equal JSON, and no write.
    if (std::exchange(_stored, contents) != contents) DeviceFile::Store(FileName, contents);
}

}  // namespace qm
