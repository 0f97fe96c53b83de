/*
 * Gates a cat's attempts to interact with two deadlines on the caller's clock, both of which must
 * have been reached. A granted attempt moves one deadline, the end of an interaction moves both,
 * and a suspension shifts them together. Every method must be given times from the same clock.
 */
#include "town/cats/ai/CatInteractionCadence.h"

#include <algorithm>

namespace qm {

CatInteractionCadence::CatInteractionCadence(float checkIntervalSeconds, float restingEntryMinDelaySeconds,
                                             float postInteractionCooldownSeconds,
                                             float postSocialInteractionCooldownSeconds)
    : _checkIntervalSeconds(checkIntervalSeconds),
      _restingEntryMinDelaySeconds(std::max(0.f, restingEntryMinDelaySeconds)),
      _postInteractionCooldownSeconds(std::max(0.f, postInteractionCooldownSeconds)),
      _postSocialInteractionCooldownSeconds(std::max(0.f, postSocialInteractionCooldownSeconds)) {}

// With a threshold of 20, 30 cats give 1.5 and 10 cats give 1. A threshold of 0 or less turns the
// slowdown off and avoids the division.
double CatInteractionCadence::CalculateCrowdMultiplier(int catCount, int relaxThresholdCatCount) {
    return relaxThresholdCatCount > 0 ? std::max(1.0, static_cast<double>(catCount) / relaxThresholdCatCount) : 1;
}

bool CatInteractionCadence::TryBeginAttempt(float time, bool isCurrentActionEligible, bool isRestingEntryDelayApplied,
                                            float currentActionElapsedSeconds, double cadenceMultiplier) {
    const bool hasJustSettled =
        isRestingEntryDelayApplied && currentActionElapsedSeconds < _restingEntryMinDelaySeconds;
    if (!isCurrentActionEligible || hasJustSettled || time < BlockedUntilTime || time < NextAttemptTime) return false;
    // The floor comes after the multiplier, so a small multiplier cannot bring attempts closer
    // than 0.1 seconds.
    NextAttemptTime =
        time + std::max(MinimumCheckIntervalSeconds, static_cast<float>(_checkIntervalSeconds * cadenceMultiplier));
    return true;
}

void CatInteractionCadence::NotifyInteractionEnded(float time, bool isSocialInteraction) {
    BlockedUntilTime =
        time + (isSocialInteraction ? _postSocialInteractionCooldownSeconds : _postInteractionCooldownSeconds);
    // The later time wins, so a short cooldown does not bring a distant attempt forward.
    NextAttemptTime = std::max(NextAttemptTime, BlockedUntilTime);
}

void CatInteractionCadence::OffsetTimeAnchors(float offsetSeconds) {
    if (offsetSeconds <= 0) return;
    BlockedUntilTime += offsetSeconds;
    NextAttemptTime += offsetSeconds;
}

// Replaces the next attempt time outright but leaves BlockedUntilTime alone, so a running cooldown
// still holds.
void CatInteractionCadence::NotifyAutonomyResumed(float time) {
    NextAttemptTime = time + std::max(MinimumCheckIntervalSeconds, _checkIntervalSeconds);
}

}  // namespace qm
