#pragma once

#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

/// Lets a tap anywhere skip a cinematic that is played with a cancellation source's token.
class InstallCinematicSkip {
public:
    /// Cancels the source at the first press; ends as well when somebody else cancels it.
    static Task<> WatchTapAsync(CancellationSource skipTokenSource);
    static bool IsAnyPointerPressedThisFrame();
};

}  // namespace qm
