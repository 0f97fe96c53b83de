#pragma once

#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/ScopeGuard.h"
#include "drive/Driver.h"

namespace qm {

class SceneObject;

/// Fails a run in which a place drawn ready takes no press for longer than a player would bear, whatever the cause:
/// a control of the top window that is shown, switched on and drawn in its ready look, or the world view (the town, a
/// level's board) under the top window off every canvas. The press rule may refuse it, its group may take no input or
/// let fingers pass, or something else may catch the finger there: a player sees a lit button that ignores them. What
/// is drawn over a control hides it and is no fault; a switched-off control says "no" by its look. A control drawn
/// not ready for as long while no window is on its way is a fault too: the look says "not yet" to a wait with no end.
/// It counts played frames and looks every few of them, so that a random player keeps its pace; time away from the
/// game is no time refused.
class ReadyWatch {
public:
    static constexpr float LongestSeconds = 3;
    /// Each look goes through every control on the screen.
    static constexpr float LookEverySeconds = 0.25f;

    /// Watches until it goes.
    explicit ReadyWatch(Driver& driver);

    /// A place that took no press at the last look.
    struct Dead {
        /// None for the world view.
        Handle<SceneObject> Place;
        bool IsWorld = false;
        /// Drawn ready, or drawn not ready.
        bool IsReady = true;
        Vec2 Point;
        std::string Cause;
        float Seconds = 0;
    };

private:
    void AfterFrame();
    void Look();

    std::vector<Dead> _dead;
    float _sinceLook = 0;
    ScopeGuard _watching;
};

}  // namespace qm
