#pragma once

#include "core/Event.h"

namespace qm {

/// The running game as the operating system sees it. Active components hear of pause, focus and quit through their
/// own callbacks, before the events here.
class Application {
public:
    static constexpr bool IsDevelopmentBuild = QUILTMOOR_DEVELOPMENT;
    /// "x.y.z".
    static constexpr const char* Version = QUILTMOOR_VERSION;

    static Event<bool>& OnPause();
    static Event<bool>& OnFocus();
    static Event<>& OnQuit();
    static Event<>& OnLowMemory();

    static bool IsPaused();
    static bool IsFocused();
    /// Asks whoever runs the frames to stop after this one.
    static void Quit();
    static bool IsQuitRequested();
    /// True while the engine shuts down.
    static bool IsQuitting();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // For the window, the driver and tests. A state that does not change tells nobody.

    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static void NotifyLowMemory();
    static void NotifyQuit();
};

}  // namespace qm
