#pragma once

#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/ScopeGuard.h"
#include "drive/Driver.h"

namespace qm {

class SceneObject;

/// Fails a run in which a place that the driver offers a finger stays turned away by a hold for longer than a player
/// would bear: what takes clicks and a finger could reach but for the hold, and the town or a level's board off every
/// canvas. A hold lasts on while a finger keeps tapping, but not for long; one that outlasts `LongestRefusalSeconds`
/// of game time is a hold that never ends, a push that never completes or a screen dead for long. It looks after
/// every frame and never waits, so that a random player keeps its pace; time away from the game is no time refused.
class HoldWatch {
public:
    static constexpr float LongestRefusalSeconds = 3;
    /// Looking for new refusals goes through every object: a place is taken up this long after it was first turned
    /// away at most, and followed every frame from then on.
    static constexpr float LookEverySeconds = 0.25f;

    /// Watches until it goes.
    explicit HoldWatch(Driver& driver);

private:
    struct Refusal {
        Handle<SceneObject> Object;
        /// The town or the board, with no object.
        bool IsOffCanvas = false;
        Vec2 Point;
        float Seconds = 0;
    };

    void AfterFrame();
    /// Takes up each place that a hold turns away now and is not watched yet.
    void LookForNewRefusals();

    std::vector<Refusal> _refusals;
    float _sinceLook = LookEverySeconds;
    ScopeGuard _watching;
};

}  // namespace qm
