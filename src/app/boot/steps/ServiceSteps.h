#pragma once

#include "app/boot/steps/BootStep.h"

namespace qm {

// The steps that reach the player's account. The game runs offline and without an account, so none ends the boot.

QM_PLAIN_BOOT_STEP(EditorSafeInitializeAuthSessionTask);
/// Compares the save with the cloud's and backs it up. When both have changed, it waits for the player's choice. Then
/// it pays a cleared level that the save holds unpaid, online or not.
QM_PLAIN_BOOT_STEP(SessionStartResolveBackupTask);
/// Starts the syncs and does not wait for them.
QM_PLAIN_BOOT_STEP(SyncSocialServerStateTask);

/// Lets the ad manager reach the windows, the sound and the trusted clock, and the windows the share sheet.
void RegisterAppServiceHooks();

}  // namespace qm
