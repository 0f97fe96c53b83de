/*
 * Turns the origin of the last reward into an offer flag when a return from the result window is
 * requested; a later ticket reward doesn't lower a raised flag.
 */
#include "logic/ads/PurchaseAdSkipTicketOfferLogic.h"

#include "data/savedata/PlayerSaveData.h"

namespace qm {

QM_RULE_OBJECT(PurchaseAdSkipTicketOfferLogic, PurchaseAdSkipTicketOffer);

void PurchaseAdSkipTicketOfferLogic::RecordRewardedAdCompleted(PlayerSaveData& save) {
    _wasLastRewardFromAd = true;
    save.Meta().SetHasWatchedRewardedAdForPurchaseAdSkipTicketOffer(true);
}

void PurchaseAdSkipTicketOfferLogic::RequestRewardedAdOfferOnNextMainReturnFromResultWindow() {
    _isEvaluationRequested = true;
    if (_wasLastRewardFromAd) _isRewardedAdOfferFlagged = true;
}

}  // namespace qm
