#pragma once

#include <cstddef>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/ScopeGuard.h"
#include "core/async/Task.h"

namespace qm {

class ITownCamera;
class UIWindow;

/// Makes a window invisible and untouchable, and locks the camera against the player, while the camera shows the
/// town. The guard gives all three back however the showing ends (skipped, thrown, or with the window hidden or gone
/// meanwhile); the window takes input again only while it is the top window.
ScopeGuard StepAsideFor(Handle<UIWindow> window, Handle<ITownCamera> camera);

/// Brings the objects that the player owns but has not placed into the town, each as near the first as there is room,
/// with a firework and the camera on each in turn. A tap skips to the end, where the rest are placed at once.
namespace PendingTileObjectInstall {

/// How long the camera rests on the object at `position` of the list: a second for the first, easing down to half a
/// second from the fourth on.
Seconds HoldTime(std::size_t position);

/// Gives true when the camera showed at least one of them or the player skipped the showing.
Task<bool> RunAsync(Handle<UIWindow> window);

}  // namespace PendingTileObjectInstall

}  // namespace qm
