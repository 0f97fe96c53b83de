/*
 * Joins the player's switch, the device's permission and the save into one decision, whether
 * notifications may be scheduled, and writes the device's set to match. Startup loads the stored
 * state, waits for the save data, then either compares the permission with the last known one or
 * asks for it. Permission answers flow through ApplyPermissionRequestResult into SetSwitch, which
 * stores the state, clears the device when off and raises the event. SetSwitch itself schedules
 * nothing; that takes a call to RegisterLocalNotifications, which also runs when the game gains
 * focus.
 */
#include "app/notifications/LocalNotificationManager.h"

#include "app/notifications/NotificationPlan.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Localization.h"
#include "framework/core/PermissionManager.h"

namespace qm {

QM_COMPONENT(LocalNotificationManager);

namespace {

// The state lives under these keys between runs. Renaming one loses what existing installs have
// stored under it.
constexpr std::string_view PermissionRequestedKey = "LocalNotification.PermissionRequested";
constexpr std::string_view ReceiveEnabledKey = "LocalNotification.ReceiveEnabled";
constexpr std::string_view LastKnownPermissionStatusKey = "LocalNotification.LastKnownPermissionStatus";

// Unknown and NotSupported are no answer from the player, so they neither count as a request made
// nor replace the last known status.
bool IsTrackablePermissionStatus(PermissionStatus status) {
    return status != PermissionStatus::Unknown && status != PermissionStatus::NotSupported;
}

void InitializeRuntime() {
    LocalNotificationManager::Instance();
}

}  // namespace

QM_FRAME_SYSTEM(BeforeFirstScene, InitializeRuntime);

void LocalNotificationManager::CancelAllNotifications() {
    MobileNotificationBridge::CancelAllNotifications();
}

Task<bool> LocalNotificationManager::SetNotificationReceiveEnabledAsync(bool isEnabled) {
    // The status is refreshed only when turning on. With an answer already on record the switch
    // just moves, even without permission, and CanScheduleNotifications then keeps refusing.
    const bool mustAsk =
        isEnabled && RefreshCurrentPermissionStatus() == PermissionStatus::Unknown && !_hasRequestedPermission;
    if (mustAsk) {
        // The answer decides the switch: anything but Granted leaves it off, although the caller
        // asked for on. That is why the method returns the field and not its argument.
        ApplyPermissionRequestResult(co_await RequestNotificationPermissionAsync());
    } else {
        SetSwitch(isEnabled);
    }
    co_return _isNotificationReceiveEnabled;
}

Task<PermissionStatus> LocalNotificationManager::RequestNotificationPermissionAsync() {
    const auto permissions = PermissionManager::Instance();
    if (!permissions) co_return PermissionStatus::NotSupported;
    co_return co_await permissions->RequestNotificationPermissionAsync();
}

void LocalNotificationManager::RegisterLocalNotifications() {
    // Cancelling comes before the check, so a call made while scheduling is not allowed still
    // clears the device. It also removes this evening's invitation, which Build never contains,
    // hence the reset of the flag.
    CancelAllNotifications();
    _isPlayCatTodayScheduled = false;
    if (!CanScheduleNotifications()) return;
    for (const auto& request : NotificationPlan::Build(CurrentSave(), Clock::Now())) {
        MobileNotificationBridge::ScheduleNotification(request);
    }
}

void LocalNotificationManager::RecalculatePlayCatNotification() {
    // No request, for instance because it is already 18:00, returns early and leaves both the flag
    // and the device as they are.
    const auto request = CanScheduleNotifications() ? NotificationPlan::PlayCatToday(Clock::Now()) : std::nullopt;
    if (!request) return;
    // Without a ticket, an invitation scheduled earlier is withdrawn by its id, which is the same
    // each evening.
    _isPlayCatTodayScheduled = NotificationPlan::HasAnyCatPlayEntryChance(CurrentSave());
    if (_isPlayCatTodayScheduled) {
        MobileNotificationBridge::ScheduleNotification(*request);
    } else {
        MobileNotificationBridge::CancelNotification(request->NotificationId);
    }
}

void LocalNotificationManager::EnsureRemoteNotificationChannelRegistered() {
    MobileNotificationBridge::RegisterRemoteChannel();
}

void LocalNotificationManager::OnAwake() {
    // Loaded first, because the consent handler and the startup routine both compare against the
    // stored values.
    LoadPersistedState();
    if (const auto permissions = PermissionManager::Instance()) {
        permissions->OnNotificationConsentChanged.Subscribe(
            this, &LocalNotificationManager::HandleNotificationConsentChanged);
    }
    Localization::OnChanged().Subscribe(this, &LocalNotificationManager::HandleLanguageChanged);
    InitializeStartupStateAsync();
}

void LocalNotificationManager::OnApplicationFocus(bool focused) {
    // Rebuilding on return measures the times from now and notices a permission changed meanwhile
    // in the device's settings; if it is gone, the rebuild only cancels.
    if (focused && GameDataContainer::IsInitialized() && FindCurrentSave()) RegisterLocalNotifications();
}

void LocalNotificationManager::HandleLanguageChanged() {
    // The device keeps the texts that it was given, so the whole set is written again in the new language.
    MobileNotificationBridge::RenameChannels();
    if (!GameDataContainer::IsInitialized() || !FindCurrentSave()) return;
    // Copied beforehand, because RegisterLocalNotifications resets the flag and the invitation
    // would otherwise vanish with a change of language.
    const bool wasPlayCatTodayScheduled = _isPlayCatTodayScheduled;
    RegisterLocalNotifications();
    if (wasPlayCatTodayScheduled) RecalculatePlayCatNotification();
}

void LocalNotificationManager::LoadPersistedState() {
    _hasRequestedPermission = Preferences::GetBool(PermissionRequestedKey);
    _isNotificationReceiveEnabled = Preferences::GetBool(ReceiveEnabledKey);
    // Only a stored number that matches an enum value is taken over; any other leaves the field at
    // Unknown.
    for (const PermissionStatus status : EnumValues<PermissionStatus>()) {
        if (static_cast<int>(status) == Preferences::GetInt(LastKnownPermissionStatusKey)) {
            _lastKnownPermissionStatus = status;
        }
    }
}

void LocalNotificationManager::SaveState() const {
    Preferences::SetBool(PermissionRequestedKey, _hasRequestedPermission);
    Preferences::SetBool(ReceiveEnabledKey, _isNotificationReceiveEnabled);
    Preferences::SetInt(LastKnownPermissionStatusKey, static_cast<int>(_lastKnownPermissionStatus));
    Preferences::Flush();
}

Routine LocalNotificationManager::InitializeStartupStateAsync() {
    co_await WaitUntil(SaveDataController::HasInstance);
    // A player with an answer on record is not asked again at startup; only a changed permission
    // is applied.
    if (_hasRequestedPermission) co_return SynchronizeNotificationStateOnStartup();

    const PermissionStatus status = RefreshCurrentPermissionStatus();
    // A permission that is already there turns the switch on without a question. NotSupported
    // changes nothing, so the next start looks again.
    if (status == PermissionStatus::Granted) {
        ApplyPermissionRequestResult(status);
    } else if (status != PermissionStatus::NotSupported) {
        ApplyPermissionRequestResult(co_await RequestNotificationPermissionAsync());
    }
}

void LocalNotificationManager::SynchronizeNotificationStateOnStartup() {
    const PermissionStatus status = RefreshCurrentPermissionStatus();
    // With Granted on record and the switch turned off by the player, a start that finds Granted
    // again does nothing and the switch stays off.
    if (IsTrackablePermissionStatus(status) && status != _lastKnownPermissionStatus) {
        ApplyPermissionRequestResult(status);
    }
}

PermissionStatus LocalNotificationManager::RefreshCurrentPermissionStatus() {
    const auto permissions = PermissionManager::Instance();
    return _currentPermissionStatus =
               permissions ? permissions->GetNotificationStatus() : PermissionStatus::NotSupported;
}

void LocalNotificationManager::HandleNotificationConsentChanged() {
    // The boot asks at every start. An answer that has not changed must not undo the player's switch.
    const PermissionStatus status = RefreshCurrentPermissionStatus();
    if (!_hasRequestedPermission || status != _lastKnownPermissionStatus) ApplyPermissionRequestResult(status);
}

void LocalNotificationManager::ApplyPermissionRequestResult(PermissionStatus status) {
    _currentPermissionStatus = status;
    // A status that is no answer still turns the switch off below, but does not mark the
    // permission as requested.
    if (IsTrackablePermissionStatus(status)) {
        _lastKnownPermissionStatus = status;
        _hasRequestedPermission = true;
    }
    SetSwitch(status == PermissionStatus::Granted);
}

void LocalNotificationManager::SetSwitch(bool isEnabled) {
    // The exchange stores the new value and gives the old one. Saving happens even without a
    // change, since the permission fields may have moved. The event comes last, so listeners find
    // the state stored and, when off, the device cleared.
    const bool hasChanged = std::exchange(_isNotificationReceiveEnabled, isEnabled) != isEnabled;
    SaveState();
    if (!isEnabled) {
        CancelAllNotifications();
        _isPlayCatTodayScheduled = false;
    }
    if (hasChanged) OnNotificationReceiveStateChanged.Raise(isEnabled);
}

bool LocalNotificationManager::CanScheduleNotifications() {
    // The switch is tested first, so the permission is not queried while it is off.
    return _isNotificationReceiveEnabled && RefreshCurrentPermissionStatus() == PermissionStatus::Granted &&
           FindCurrentSave();
}

}  // namespace qm
