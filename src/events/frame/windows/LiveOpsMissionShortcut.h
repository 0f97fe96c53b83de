#pragma once

#include <optional>

#include "core/Enum.h"
#include "data/gamedata/rows/FeatureUnlockData.h"

namespace qm {

/// Where an event's mission row leads while the mission is unfinished.
QM_ENUM(LiveOpsMissionShortcut,
        /// The player's current level.
        CorePlay,
        /// The pond's win streak, with the camera on the pond first.
        WinStreak,
        /// The moles' upgrades, with the camera on their workshop first.
        MoleWorkshop,
        /// The window of cat games.
        CatPlay,
        /// The feeding station, with the camera on it first.
        FeedingStation);

/// The places that the event windows' mission rows lead to, whichever event they belong to.
namespace LiveOpsMissionShortcuts {

/// The player may go there now.
bool IsAvailable(LiveOpsMissionShortcut shortcut);
/// The feature that keeps the place shut, where the player can be told what opens it; none where the place is open,
/// or where no level or region opens it.
std::optional<FeatureType> LockedFeature(LiveOpsMissionShortcut shortcut);
/// Goes there. Run it once the event window has left the stack, so that the next window does not open beneath it.
void Go(LiveOpsMissionShortcut shortcut);

}  // namespace LiveOpsMissionShortcuts
}  // namespace qm
