#pragma once

#include <string>

#include "backend/services/ICouponBackend.h"
#include "core/async/Task.h"

namespace qm {

/// Redeems a coupon on the server. The server grants nothing to the game directly: it posts a mail, whose arrival the
/// flow counts so that the mailbox's badge lights.
namespace CouponRedeemFlow {

/// Through the coupon and mail backends' one instances, for whoever is signed in.
Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode);
Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode, std::string callerUid);
/// The coupon's mail is in the mailbox, sent now or before.
bool IsMailIssued(CouponRedeemResultCode code);
/// Counts the unclaimed mail again, and drops the mailbox's list so that its next showing reads it anew.
Task<> RefreshUnclaimedCountAsync(std::string callerUid);

}  // namespace CouponRedeemFlow
}  // namespace qm
