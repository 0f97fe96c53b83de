#pragma once

#include "core/Handle.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

class UIWindow;

/// Lets a tap anywhere skip a cinematic that is played with a cancellation source's token.
class InstallCinematicSkip {
public:
    /// Cancels the source at the first press that the window standing aside for the cinematic would take but for its
    /// standing aside: the last taps of a burst meant for a card that has just gone, inside the hold after it or the
    /// window's own, skip nothing. Without a window, the first press that the holds let through off every canvas. Ends
    /// as well when somebody else cancels it.
    static Task<> WatchTapAsync(CancellationSource skipTokenSource, Handle<UIWindow> standingAside);
};

}  // namespace qm
