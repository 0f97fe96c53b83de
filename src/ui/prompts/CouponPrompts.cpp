/*
 * Turns a coupon result into a localized notice with one button, and offers a guest the login
 * window through a prompt with two. Both go through Prompt and are not awaited, so callers carry
 * on at once, and a prompt that Prompt drops is simply not shown.
 */
#include "ui/prompts/CouponPrompts.h"

#include "core/Log.h"
#include "ui/prompts/Prompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

// Only the log tells these two codes apart from other failures; the player gets the common error
// text for both.
void LogOperationalAnomaly(CouponRedeemResultCode code) {
    if (code == CouponRedeemResultCode::Banned) {
        Log::Warning(
            "[CouponResultPrompt] ACCOUNT_BANNED — 제재 계정의 쿠폰 시도. 일반 오류로 안내하고 부팅 판정이 차단한다.");
    } else if (code == CouponRedeemResultCode::Malformed) {
        Log::Error("[CouponResultPrompt] COUPON_MALFORMED — 캠페인 리워드 계약 위반. 운영툴 캠페인 문서를 점검할 것.");
    }
}

// Runs as the accept action of OfferAsync, which starts it only if a UIManager still exists.
Task<> GoLoginAsync() {
    co_await UIManager::Instance()->Push(WindowIds::Login);
}

}  // namespace

void CouponResultPrompt::OpenAsync(CouponRedeemResultCode code, std::function<void()> onClosed) {
    // Logged before the prompt is tried, so the record is there even if the prompt is dropped.
    LogOperationalAnomaly(code);
    Prompt::NotifyAsync(GetMessage(code), std::move(onClosed)).Forget();
}

std::string_view CouponResultPrompt::ResolveMessageTerm(CouponRedeemResultCode code) {
    switch (code) {
        using enum CouponRedeemResultCode;
        case Redeemed: return "UI/Coupon/Success";
        case AlreadyRedeemed: return "UI/Coupon/ErrorAlreadyRedeemed";
        case NotFound: return "UI/Coupon/ErrorNotFound";
        case AlreadyUsed: return "UI/Coupon/ErrorUsed";
        case LimitReached: return "UI/Coupon/ErrorLimitReached";
        case NotStarted: return "UI/Coupon/ErrorNotStarted";
        case Expired: return "UI/Coupon/ErrorExpired";
        case RateLimited: return "UI/Coupon/ErrorRateLimited";
        case Unauthenticated: return "UI/Coupon/ErrorSignInRequired";
        case Offline: return "UI/Coupon/ErrorOffline";
        // Codes without a text of their own end here, Banned and Malformed among them, and so
        // would a newly added code.
        default: return "UI/Coupon/ErrorCommon";
    }
}

std::string CouponResultPrompt::GetMessage(CouponRedeemResultCode code) {
    return LocalizeRequired("CouponResultPrompt", ResolveMessageTerm(code));
}

void CouponSignInPrompt::OpenAsync() {
    std::string message = LocalizeRequired("CouponSignInPrompt", "UI/Coupon/SignInGuide");
    Prompt::OfferAsync(std::move(message), Localize("UI/Mailbox/GoSignIn"), GoLoginAsync).Forget();
}

}  // namespace qm
