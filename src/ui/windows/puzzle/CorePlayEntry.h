#pragma once

#include <functional>

#include "core/async/Task.h"

/// The way into the player's current level from the rest of the game.
namespace qm::CorePlayEntry {

/// Not during the first launch, before the puzzle is unlocked, while a board is open or a mode is on its way in, or
/// while a cat is arriving.
bool CanEnter();
/// Whether the level was started. `onEnteredBeforePush` runs once it has been, before the puzzle screen shows.
Task<bool> TryEnterAsync(std::function<void()> onEnteredBeforePush = {});
/// The same for a new player, whom `CanEnter` turns away.
Task<bool> TryEnterFirstLevelAsync();

}  // namespace qm::CorePlayEntry
