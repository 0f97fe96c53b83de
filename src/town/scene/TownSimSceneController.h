#pragma once

#include "core/async/Task.h"

/// The scene "TownSim" holds what only the player's own town runs, so a visit unloads it.
namespace qm::TownSimSceneController {

bool IsLoaded();
/// Each does nothing when there is nothing to do.
Task<> LoadAsync();
Task<> UnloadAsync();

}  // namespace qm::TownSimSceneController
