/*
 * Declares the asynchronous interface for redeeming a coupon code, and the result that it answers
 * with.
 */
#pragma once

#include <string>

#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(CouponRedeemResultCode, Redeemed, AlreadyRedeemed, NotFound, AlreadyUsed, LimitReached, NotStarted, Expired,
        RateLimited, Banned, Malformed, Unauthenticated, Offline, Error);

struct CouponRedeemResult {
    // Success is the default, so whoever reports a failure has to set the code.
    CouponRedeemResultCode ResultCode = CouponRedeemResultCode::Redeemed;
    /// The mail that carries the reward.
    std::string MailId;
    std::string CampaignId;
};

class ICouponBackend {
public:
    virtual ~ICouponBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;
    virtual Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode) = 0;
};

}  // namespace qm
