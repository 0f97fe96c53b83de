#pragma once

#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// Keeps what an offer of ad-skip tickets goes by: a player who has just sat through an ad may want some, and one who
/// has just used a ticket does not.
class PurchaseAdSkipTicketOfferLogic final : public RuleObject {
public:
    void RecordRewardedAdCompleted(PlayerSaveData& save);
    void RecordRewardGrantedByAdSkipTicket() { _wasLastRewardFromAd = false; }
    void RequestRewardedAdOfferOnNextMainReturnFromResultWindow();

    bool IsEvaluationRequested() const { return _isEvaluationRequested; }
    bool IsRewardedAdOfferFlagged() const { return _isRewardedAdOfferFlagged; }

private:
    bool _wasLastRewardFromAd = false;
    bool _isEvaluationRequested = false;
    bool _isRewardedAdOfferFlagged = false;
};

}  // namespace qm
