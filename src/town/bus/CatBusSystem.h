#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "engine/scene/Component.h"
#include "town/bus/ICatBusBoarding.h"

namespace qm {

class CatLifecycleSystem;

/// The town's side of the cat bus, in the scene that only the player's own town runs. It keeps the seats being filled
/// and runs a trip's departure and claim around the bus rules, doing what the rules leave to the town: the departed
/// cats leave it and the home-coming ones walk back in, the weekly score, the badges, the arrival notification and
/// the reports. Registered as `ICatBusBoarding` while enabled; disabling it forgets every seat.
class CatBusSystem final : public Component, public ICatBusBoarding {
public:
    CatBusSystem();

    const std::vector<std::string>& GetSeatedInstanceIds(int slotIndex) override;
    std::optional<int> TrySeat(int slotIndex, const std::string& catInstanceId) override;
    bool TryUnseat(int slotIndex, const std::string& catInstanceId) override;
    void ClearSeats(int slotIndex) override;

    Task<DepartResult> DepartAsync(int slotIndex, bool wasWarned) override;
    Task<ClaimResult> ClaimArrivalAsync(int slotIndex) override;
    bool IsTransactionRunning() const override { return _isTransactionRunning; }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Run at once up to their one-frame wait, on the save that was checked before.
    Task<DepartResult> RunDeparture(int slotIndex, bool wasWarned);
    Task<ClaimResult> RunClaim(int slotIndex);
    /// Searched once when the scene does not link it; none is logged.
    Handle<CatLifecycleSystem> FindLifecycle();
    /// The arrival notification among them.
    static void RescheduleNotifications();

    Handle<CatLifecycleSystem> _catLifecycleSystem;
    std::map<int, std::vector<std::string>> _seatedInstanceIdsBySlot;
    /// Every departure's rolls.
    Random _random;
    bool _isTransactionRunning = false;
};

}  // namespace qm
