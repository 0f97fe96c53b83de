#pragma once

#include "data/gamedata/rows/CatCareData.h"

namespace qm {

struct HappinessTimeStepResult {
    int NewValue = 0;
    double ConsumedSeconds = 0;  ///< The caller keeps the rest of the time for the next step.

    bool operator==(const HappinessTimeStepResult&) const = default;
};

/// The arithmetic of a cat's happiness, which has a floor of 0 and no ceiling. It touches neither save nor clock.
namespace HappinessLogic {

inline constexpr int PlayGain = 5;
inline constexpr int ConsecutiveLiftPenalty = 10;
inline constexpr float ConsecutiveLiftWindowSeconds = 10;
inline constexpr int ConsecutiveLiftThreshold = 3;

/// Neutral, with an error, when the table has no band for the value.
HappinessState GetState(int value);
const HappinessStateData* TryGetStateData(HappinessState state);
bool IsUnhappy(HappinessState state);
bool IsUnhappy(int value);
bool ShouldShowHungerMessage(int value);

int ApplyDelta(int value, int delta);
/// A seat cheers only a cat that is neither happy nor unhappy.
int ApplyMountGain(int value, int happinessOnMount);
int ApplyPlayGain(int value);
int ApplyConsecutiveLiftPenalty(int value);
bool IsConsecutiveLiftPenaltyTriggered(int liftCountWithinWindow);

/// While the game runs: a point an interval towards the baseline, and never past it.
HappinessTimeStepResult ApplyOnlineRegression(int value, int baseline, float gainInterval, float drainInterval,
                                              double elapsedSeconds);
/// While the player is away: a point an interval towards 0.
HappinessTimeStepResult ApplyOfflineDecay(int value, float drainInterval, float offlineIntervalMultiplier,
                                          double offlineSeconds);

}  // namespace HappinessLogic

}  // namespace qm
