#pragma once

namespace qm {

class TileObjectBehaviorController;

/// What the player and the game's flows can ask of the cats as a whole.
class ICatCommandDispatcher {
public:
    /// Sends the nearest cat that will listen.
    virtual bool TryAssignTileObjectToAvailableCat(TileObjectBehaviorController& tileObject) = 0;
    /// Ends whatever cats are doing at a bought object or a facility.
    virtual void ForceEndInteractionsTargeting(int tileTargetId) = 0;
    /// Gets the idle cats moving again.
    virtual void ActivateCatsAfterInviteFlow() = 0;

protected:
    ~ICatCommandDispatcher() = default;
};

}  // namespace qm
