#pragma once

#include "logic/RuleObject.h"

namespace qm {

/// When to ask for a rating: once, after the player has seen enough of the game.
class StoreReviewOfferLogic final : public RuleObject {
public:
    static constexpr int LevelThreshold = 15;

    static bool ShouldRequestReview(int clearedMainLevel, bool hasAlreadyShown);
};

}  // namespace qm
