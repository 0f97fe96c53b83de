#pragma once

#include "events/seasonal/SeasonalEventLogic.h"

namespace qm {

/// The summer pinball. A shot's outlet is fixed as it is fired and kept in the save until the ball lands, so its reward
/// does not depend on anybody watching.
class SummerPinballEventLogic final
    : public SeasonalEventLogic<SummerPinballProgress, SummerPinballRewardType, SummerPinballMissionType> {
public:
    static constexpr int EventIndex = LiveOpsEventIds::SummerPinball;
    static constexpr int CycleShotCount = SummerPinballProgress::CycleShotCount;
    static constexpr int ShotTokenCost = 1;
    static constexpr int BumperRewardHitCount = SummerPinballProgress::BumperRewardHitCount;
    static constexpr int BumperRewardAmount = 1;

    SummerPinballEventLogic();

    /// The shots of this cycle.
    Event<int> OnShotFired;
    /// The bumper, and its count or its reward.
    Event<int, int> OnBumperHitChanged;
    Event<int, const GameItem&> OnBumperRewardGranted;

    int GetBeachBallCount() const;
    int GetCumulativeShots() const;
    int GetBumperHitCount(int bumperIndex) const;
    /// Whether the next touch of a bumper with that count earns its reward, and so starts the count again.
    static constexpr bool IsBumperRewardHit(int currentHitCount) { return currentHitCount >= BumperRewardHitCount - 1; }
    static constexpr int ResolveBumperHitCountAfterHit(int currentHitCount) {
        return IsBumperRewardHit(currentHitCount) ? 0 : currentHitCount + 1;
    }

    /// Spends a beach ball and gives the shot's id.
    std::optional<int> TryShoot();
    void RegisterPendingShot(int shotId, int outletIndex);
    void RegisterBumperHit(int bumperIndex);
    /// Pays a shot that has landed: the outlet fixed at its launch, or failing that the one reported.
    void RegisterOutletResult(int shotId, int outletIndex);
    /// Both give the season tokens paid.
    int SettlePendingShots();
    int GrantOutletReward(int outletIndex);

private:
    EventTables Tables() const override;
    bool GrantSeasonToken(int amount) override;
};

}  // namespace qm
