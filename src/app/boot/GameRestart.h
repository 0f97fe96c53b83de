#pragma once

namespace qm {

/// Starts the game over without closing the application.
namespace GameRestart {

/// While a boot runs, or after one that failed.
bool IsBootSceneLoaded();
/// Drops the scenes and the game's state, and runs the start-up again. Changes to the save that have not been written
/// are lost. Asked for during a boot, it happens once that has succeeded; asked for while scenes are being loaded or
/// unloaded, once they are, or at the latest when the loader's time limit has passed.
void RestartToBoot();
/// Now, as after a boot that failed, whose scene is still there.
void RunBootAgain();
/// Makes no manager that does not exist yet.
void ResetManagersForRestart();

}  // namespace GameRestart

}  // namespace qm
