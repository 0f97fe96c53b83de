/*
 * Sends a coupon to the backend and, when its mail is in the mailbox, recounts the unclaimed mail
 * before returning the result. The recount is a side step: its failures are logged and leave the
 * coupon's result unchanged.
 */
#include "ui/windows/mailbox/CouponRedeemFlow.h"

#include "backend/services/BackendProviders.h"
#include "backend/services/IMailBackend.h"
#include "core/Log.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/social/MailLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm::CouponRedeemFlow {

Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode) {
    const auto auth = IAuthSession::Find();
    std::string uid = auth ? auth->UserId() : std::string();
    co_return co_await RedeemAsync(std::move(normalizedCode), std::move(uid));
}

// An empty code gives Error without reaching the backend, a backend that won't initialise gives
// Offline, and an exception gives Error.
Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode, std::string callerUid) {
    if (normalizedCode.empty()) co_return CouponRedeemResult{CouponRedeemResultCode::Error};
    CouponRedeemResult result;
    try {
        ICouponBackend& coupons = CouponBackendProvider::Instance();
        if (!co_await coupons.InitializeAsync()) co_return CouponRedeemResult{CouponRedeemResultCode::Offline};
        result = co_await coupons.RedeemAsync(std::move(normalizedCode));
    } catch (const std::exception& error) {
        Log::Warning("[CouponRedeemFlow] redeemCoupon 호출 실패: {}", error.what());
        co_return CouponRedeemResult{CouponRedeemResultCode::Error};
    }
    // AlreadyRedeemed counts too, as its mail may still be waiting unclaimed.
    if (IsMailIssued(result.ResultCode)) co_await RefreshUnclaimedCountAsync(std::move(callerUid));
    co_return result;
}

bool IsMailIssued(CouponRedeemResultCode code) {
    return code == CouponRedeemResultCode::Redeemed || code == CouponRedeemResultCode::AlreadyRedeemed;
}

Task<> RefreshUnclaimedCountAsync(std::string callerUid) {
    if (callerUid.empty()) co_return;
    // Exceptions stop here, since RedeemAsync awaits this and would otherwise lose a result the
    // server has already granted.
    try {
        IMailBackend& mail = MailBackendProvider::Instance();
        if (!co_await mail.InitializeAsync()) co_return;
        const int count = co_await mail.CountUnclaimedAsync(callerUid, ServerTimeProvider::UtcNow());
        // A negative count is no answer, so the old state stays.
        if (count < 0) co_return;
        // Cleared first, so the new count is the last thing written.
        GameLogic::Mail().ClearServerState();
        GameLogic::Mail().SetUnclaimedCount(count);
    } catch (const std::exception& error) {
        Log::Warning("[CouponRedeemFlow] 미수령 count 갱신 실패(팝업에는 영향 없음): {}", error.what());
    }
}

}  // namespace qm::CouponRedeemFlow
