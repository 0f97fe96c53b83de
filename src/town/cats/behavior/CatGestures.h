#pragma once

#include <span>

#include "core/Enum.h"

namespace qm {

class Random;
struct CatBehaviorProfile;

/// What a cat does to another that it has walked up to.
QM_ENUM(SocialAnimationType, PawTap, PawHit, Hiss, HeadRub, Surprised);
/// How a cat answers that, or a fright.
QM_ENUM(InterruptedReactionType, PawTap, PawHit, Hiss, Surprised, HeadRub);

/// Negative weights count as 0. With no weight at all the answer is 0.
int PickWeightedIndex(std::span<const float> weights, Random& random);
SocialAnimationType RollSocialAnimation(const CatBehaviorProfile& profile, Random& random);
InterruptedReactionType RollInterruptedReactionType(const CatBehaviorProfile& profile, Random& random);

}  // namespace qm
