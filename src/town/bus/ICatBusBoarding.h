#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "town/rules/bus/CatBusTypes.h"

namespace qm {

/// The bus's boarding in the player's own town: the seats being filled for each slot, and the two things a trip does
/// to the save, departing and being claimed. The windows and the bus stop reach it in `SceneServices`.
///
/// Seats live in memory only; the save knows nothing of them until a departure succeeds. A cat may be seated in two
/// slots at once: the second departure then fails with `CatNotOwned`.
class ICatBusBoarding {
public:
    /// Raised after any change of any slot's seats.
    Event<> OnSeatsChanged;

    /// In boarding order; empty for a slot nobody asked for yet.
    virtual const std::vector<std::string>& GetSeatedInstanceIds(int slotIndex) = 0;
    /// The seat it took; none, changing nothing, when the bus is full, the cat is already seated in this slot, or no
    /// owned cat has that id.
    virtual std::optional<int> TrySeat(int slotIndex, const std::string& catInstanceId) = 0;
    /// Whether it was seated.
    virtual bool TryUnseat(int slotIndex, const std::string& catInstanceId) = 0;
    virtual void ClearSeats(int slotIndex) = 0;

    /// `wasWarned`: the player confirmed the push-out warning first. The answer comes a frame later at the soonest;
    /// while a departure or claim of any slot runs, another is refused at once with `SlotBusy`.
    virtual Task<DepartResult> DepartAsync(int slotIndex, bool wasWarned) = 0;
    /// Refused at once with `NotArrived` while a departure or claim of any slot runs.
    virtual Task<ClaimResult> ClaimArrivalAsync(int slotIndex) = 0;
    virtual bool IsTransactionRunning() const = 0;

protected:
    ~ICatBusBoarding() = default;
};

}  // namespace qm
