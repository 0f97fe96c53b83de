/*
 * Draws a cat's gesture by chance from five weights in its behaviour profile. The place of a
 * weight in the list becomes the enum value through a cast, so each list must keep the order of
 * its own enum; the two enums put HeadRub and Surprised in opposite order.
 */
#include "town/cats/behavior/CatGestures.h"

#include <algorithm>
#include <array>

#include "core/Random.h"
#include "data/gamedata/rows/CatData.h"

namespace qm {
namespace {

/// An unpredictable cat's weights are each scaled up or down by chance first.
int PickGesture(std::array<float, 5> weights, float randomness, Random& random) {
    for (float& weight : weights) {
        // A randomness of 2 scales each weight by something from 0.5 to 2, while 1 or less leaves
        // it alone. A weight of 0 stays 0, so a gesture that is ruled out cannot come back.
        if (weight > 0 && randomness > 1) weight *= random.Range(1 / randomness, randomness);
    }
    return PickWeightedIndex(weights, random);
}

}  // namespace

int PickWeightedIndex(std::span<const float> weights, Random& random) {
    float total = 0;
    for (const float weight : weights) total += std::max(0.f, weight);
    if (total <= 0) return 0;

    const float drawn = random.Range(0.f, total);
    float sum = 0;
    for (int index = 0; index < std::ssize(weights); ++index) {
        sum += std::max(0.f, weights[index]);
        // With weights 1, 0 and 3, a draw of 0.5 gives index 0 and one of 2.5 gives index 2. The
        // weight is tested too, so that a draw of exactly 0 cannot pick a leading entry of no
        // weight.
        if (weights[index] > 0 && sum >= drawn) return index;
    }
    return static_cast<int>(weights.size()) - 1;
}

SocialAnimationType RollSocialAnimation(const CatBehaviorProfile& profile, Random& random) {
    // A bias of 0 or less removes the hiss and the jump from the draw.
    const float startle = std::max(0.f, profile.StartleTransitionBias);
    return static_cast<SocialAnimationType>(PickGesture(
        {profile.SocialWeightPawTapFront1Shot, profile.SocialWeightPawHit1Shot, startle * profile.SocialWeightHiss1Shot,
         profile.SocialWeightHeadRubLoop, startle * profile.SocialWeightJumpSurprised1Shot},
        profile.ReactionRandomness, random));
}

InterruptedReactionType RollInterruptedReactionType(const CatBehaviorProfile& profile, Random& random) {
    const float startle = std::max(0.f, profile.StartleTransitionBias);
    return static_cast<InterruptedReactionType>(
        PickGesture({profile.InterruptedWeightPawTapFront1Shot, profile.InterruptedWeightPawHit1Shot,
                     startle * profile.InterruptedWeightHiss1Shot,
                     startle * profile.InterruptedWeightJumpSurprised1Shot, profile.InterruptedWeightHeadRubLoop},
                    profile.ReactionRandomness, random));
}

}  // namespace qm
