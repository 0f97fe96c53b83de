/*
 * Allows the rating request from cleared level 15 on, unless it was already shown.
 */
#include "logic/support/StoreReviewOfferLogic.h"

namespace qm {

QM_RULE_OBJECT(StoreReviewOfferLogic, StoreReviewOffer);

bool StoreReviewOfferLogic::ShouldRequestReview(int clearedMainLevel, bool hasAlreadyShown) {
    return !hasAlreadyShown && clearedMainLevel >= LevelThreshold;
}

}  // namespace qm
