/*
 * Turns a behaviour profile into a validated personality: base weights by action, plus the traits
 * that set durations, speeds and target biases. The adapter only maps and converts fields; the
 * constructor does the checking, so a bad profile throws during conversion and no personality
 * comes of it.
 */
#include "town/cats/ai/CatPersonality.h"

#include "core/Error.h"
#include "data/gamedata/rows/CatData.h"

namespace qm {

CatPersonality::CatPersonality(std::map<CatActionId, float> baseWeights, const CatPersonalityTraits& traits)
    : _baseWeights(std::move(baseWeights)), _traits(traits) {
    // The smallest of the five durations stands for them all, so one comparison is enough. Zero is
    // allowed.
    if (std::min({traits.IdleDurationSeconds, traits.GroomDurationSeconds, traits.KneadDurationSeconds,
                  traits.SleepPreIdleDurationSeconds, traits.SleepLoopDurationSeconds}) < 0) {
        throw OutOfRangeError("duration은 음수일 수 없다.");
    }
    // Reads the member because the parameter has already been moved from and can no longer be
    // relied on to hold the weights.
    for (const auto& [actionId, weight] : _baseWeights) {
        if (weight < 0) throw OutOfRangeError(fmt::format("기본 가중치는 음수일 수 없다: {0} = {1}", actionId, weight));
    }
}

// Looks up with find because operator[] would insert missing actions and cannot be used in a const
// method.
float CatPersonality::GetBaseWeight(CatActionId actionId) const {
    const auto found = _baseWeights.find(actionId);
    return found == _baseWeights.end() ? 0 : found->second;
}

// Interact has a fixed weight of 1 here; a profile sways interactions through the target biases
// and InteractionStartWeight instead. The designated initialisers must keep the order in which
// CatPersonalityTraits declares its fields, or this does not compile.
CatPersonality CatPersonalityAdapter::ToPersonality(const CatBehaviorProfile& profile) {
    return CatPersonality({{CatActionId::Idle, profile.BehaviorWeightIdle},
                           {CatActionId::Sleep, profile.BehaviorWeightSleep},
                           {CatActionId::Groom, profile.BehaviorWeightGroom},
                           {CatActionId::Knead, profile.BehaviorWeightKnead},
                           {CatActionId::Move, profile.BehaviorWeightMove},
                           {CatActionId::Interact, 1}},
                          {.IdleDurationSeconds = static_cast<float>(profile.IdleDurationSec),
                           .GroomDurationSeconds = static_cast<float>(profile.IdleGroomDurationSec),
                           .KneadDurationSeconds = static_cast<float>(profile.IdleKneadDurationSec),
                           .SleepPreIdleDurationSeconds = profile.SleepPreIdleDurationSec,
                           .SleepLoopDurationSeconds = static_cast<float>(profile.IdleSleepDurationSec),
                           .SleepApproachSpeed = profile.SleepApproachSpeed,
                           .WalkSpeedMin = profile.WalkSpeedMin,
                           .WalkSpeedMax = profile.WalkSpeedMax,
                           .RunSpeedMin = profile.RunSpeedMin,
                           .RunSpeedMax = profile.RunSpeedMax,
                           .TargetBiasObject = profile.TargetBiasObject,
                           .TargetBiasSocial = profile.TargetBiasSocial,
                           .TargetBiasNature = profile.TargetBiasNature,
                           .TargetBiasPlayAction = profile.TargetBiasPlayAction,
                           .InteractionStartWeight = profile.InteractionStartWeight});
}

}  // namespace qm
