#pragma once

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"
#include "framework/core/PermissionService.h"

namespace qm {

/// Owns the player's switch for notifications, follows the device's permission, and keeps the scheduled notifications
/// in step with the game. `NotificationPlan` says which those are.
class LocalNotificationManager final : public MonoSingleton<LocalNotificationManager> {
public:
    Event<bool> OnNotificationReceiveStateChanged;

    static void CancelAllNotifications();

    bool IsNotificationReceiveEnabled() const { return _isNotificationReceiveEnabled; }
    bool HasRequestedNotificationPermission() const { return _hasRequestedPermission; }
    bool IsNotificationPermissionGranted() const { return _currentPermissionStatus == PermissionStatus::Granted; }

    /// The switch in the settings; gives how it stands afterwards. It can be on while the device denies notifications.
    Task<bool> SetNotificationReceiveEnabledAsync(bool isEnabled);
    Task<PermissionStatus> RequestNotificationPermissionAsync();

    /// Cancels everything and schedules the set again. Call it whenever something that they depend on has changed.
    void RegisterLocalNotifications();
    /// Schedules or cancels this evening's invitation to play, which stands until the set is next rebuilt.
    void RecalculatePlayCatNotification();
    void EnsureRemoteNotificationChannelRegistered();

private:
    bool ShouldSubscribeSceneEvents() const override { return false; }
    void OnAwake() override;
    void OnApplicationFocus(bool focused) override;
    void HandleLanguageChanged();

    void LoadPersistedState();
    void SaveState() const;
    Routine InitializeStartupStateAsync();
    void SynchronizeNotificationStateOnStartup();
    PermissionStatus RefreshCurrentPermissionStatus();
    void HandleNotificationConsentChanged();
    void ApplyPermissionRequestResult(PermissionStatus status);
    void SetSwitch(bool isEnabled);
    bool CanScheduleNotifications();

    bool _hasRequestedPermission = false;
    bool _isNotificationReceiveEnabled = false;
    PermissionStatus _lastKnownPermissionStatus = PermissionStatus::Unknown;
    PermissionStatus _currentPermissionStatus = PermissionStatus::Unknown;
    /// This evening's invitation, which a rebuild drops; a change of language writes it again.
    bool _isPlayCatTodayScheduled = false;
};

}  // namespace qm
