#pragma once

#include <string_view>

#include "backend/services/ICouponBackend.h"
#include "backend/services/IFriendBackend.h"
#include "backend/services/IInviteBackend.h"
#include "backend/services/IMailBackend.h"
#include "backend/services/ResultTable.h"

namespace qm {

/// What the server's result texts mean to each backend.
namespace ResultCodes {

extern const ResultTable<FriendActionResult> Friend;
extern const ResultTable<InviteReferralResult> Invite;
extern const ResultTable<MailClaimResultCode> Mail;
extern const ResultTable<CouponRedeemResultCode> Coupon;

}  // namespace ResultCodes

namespace CouponRedeemResultCodeMapper {

CouponRedeemResultCode MapResultCode(std::string_view rawCode);
/// The server's own text for the code.
std::string_view ToAnalyticsResult(CouponRedeemResultCode code);

}  // namespace CouponRedeemResultCodeMapper
}  // namespace qm
