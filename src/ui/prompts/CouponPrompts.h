#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "backend/services/ICouponBackend.h"

/// Says what became of a coupon.
namespace qm::CouponResultPrompt {

void OpenAsync(CouponRedeemResultCode code, std::function<void()> onClosed = {});
std::string_view ResolveMessageTerm(CouponRedeemResultCode code);
std::string GetMessage(CouponRedeemResultCode code);

}  // namespace qm::CouponResultPrompt

/// Offers the sign-in window to a guest who wants to use a coupon.
namespace qm::CouponSignInPrompt {

void OpenAsync();

}  // namespace qm::CouponSignInPrompt
