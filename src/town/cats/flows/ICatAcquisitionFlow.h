#pragma once

#include <functional>
#include <string>

#include "core/ScopeGuard.h"
#include "core/async/Task.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

/// Brings a cat in through the town's gate. In `SceneServices`. Both arrivals answer once the cat is in and its dialog
/// has opened; they answer false while another cat is coming or going (`IsActionRunning`).
class ICatAcquisitionFlow {
public:
    /// Runs in the frame in which the cat joins the save, right after: what pays for her is then written with her.
    /// False takes her out again, and the arrival answers false.
    using JoinStep = std::function<bool()>;

    /// A copy of the record joins the save, unless the answer is false: an arrival that fails once she has joined
    /// takes her out again, in the frame in which it answers.
    virtual Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord catSaveData, JoinStep onJoined = {}) = 0;
    /// For a cat that is back in the save already.
    virtual Task<bool> BeginRescueArrivalSequenceAsync(std::string catInstanceId) = 0;
    /// From the cat's first step until its last dialog has closed.
    virtual bool IsAcquisitionSequenceActive() const = 0;
    /// A cat is on its way in, or on its way out until its farewell card is up, or the gate is held: neither arrival
    /// starts meanwhile.
    virtual bool IsActionRunning() const = 0;
    /// Shuts the gate to arrivals for as long as the guard lives, or until the town goes: a visit holds it from its
    /// check to the town's unload, so that a cat asked in meanwhile is refused and comes in at home, by whatever asked
    /// for her again, as one asked for during the visit would.
    virtual ScopeGuard HoldGate() = 0;

protected:
    ~ICatAcquisitionFlow() = default;
};

}  // namespace qm
