#pragma once

#include <map>

#include "town/cats/ai/CatContext.h"

namespace qm {

struct CatBehaviorProfile;

/// How long, how fast and towards what a cat does things.
struct CatPersonalityTraits {
    float IdleDurationSeconds = 3;
    float GroomDurationSeconds = 30;
    float KneadDurationSeconds = 20;
    float SleepPreIdleDurationSeconds = 3;
    float SleepLoopDurationSeconds = 60;
    float SleepApproachSpeed = 0.7f;
    float WalkSpeedMin = 1;
    float WalkSpeedMax = 1.4f;
    float RunSpeedMin = 2.3f;
    float RunSpeedMax = 2.9f;
    float TargetBiasObject = 1;
    float TargetBiasSocial = 1;
    float TargetBiasNature = 1;
    float TargetBiasPlayAction = 1;
    /// The odds of going through with a chosen interaction: 1 is every other time, 3 is three times in four.
    float InteractionStartWeight = 1;
};

/// A cat's liking for each action, and its traits. No weight or duration is negative.
class CatPersonality {
public:
    explicit CatPersonality(std::map<CatActionId, float> baseWeights, const CatPersonalityTraits& traits = {});

    /// 0 for an action that it has no weight for.
    float GetBaseWeight(CatActionId actionId) const;
    const CatPersonalityTraits& Traits() const { return _traits; }

private:
    std::map<CatActionId, float> _baseWeights;
    CatPersonalityTraits _traits;
};

namespace CatPersonalityAdapter {
/// A cat without a profile of its own passes `{}`.
CatPersonality ToPersonality(const CatBehaviorProfile& profile);
}  // namespace CatPersonalityAdapter

}  // namespace qm
