#pragma once

#include <string>

#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(FeedShortcutResult, CatNotFound, StationNotFound, MountFailed, Mounted, MountedWithoutFeed);

/// What windows may ask of one of the player's cats. In `SceneServices`.
class ITownCatCommands {
public:
    /// Puts the cat straight onto the feeding station, in place of whoever is there, and shows it.
    virtual FeedShortcutResult FeedCatAtStation(const std::string& catInstanceId) = 0;
    /// Opens a toy's puzzle, unless a puzzle is open or opening. Tickets are the caller's business.
    virtual void EnterCatPlayAction(std::string catInstanceId, int actionId) = 0;
    /// Follows the cat with the camera and opens its window.
    virtual Task<> FocusOwnedCatAsync(std::string catInstanceId) = 0;

protected:
    ~ITownCatCommands() = default;
};

}  // namespace qm
