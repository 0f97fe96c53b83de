/*
 * Sends a coupon code to the server's `redeemCoupon` function and translates the answer into a
 * result. The call itself, with its connection and codes, is left to the base class, which is
 * steered by a contract.
 */
#include "backend/documents/account/FirestoreCouponBackend.h"

#include "backend/services/ResultCodes.h"
#include "platform/Ports.h"
#include "platform/cloud/CloudApp.h"

namespace qm {
namespace {

CouponRedeemResult ReadRedemption(CouponRedeemResultCode code, const Json& result) {
    return {code, result["mailId"].StringOr(), result["campaignId"].StringOr()};
}

}  // namespace

Task<bool> FirestoreCouponBackend::InitializeAsync() {
    try {
        // Success alone is remembered, so a failed check is repeated at the next call.
        if (!_isInitialized) _isInitialized = Ports::Share<ICloudApp>() != nullptr;
    } catch (const std::exception& error) {
        LogBackendFailure("Firebase 앱 확인", error);
    }
    return TaskFromResult(_isInitialized);
}

Task<CouponRedeemResult> FirestoreCouponBackend::RedeemAsync(std::string normalizedCode) {
    // An empty code is answered as not found and a missing connection as offline.
    const CallableContract<CouponRedeemResult, CouponRedeemResultCode> contract{
        .Codes = ResultCodes::Coupon,
        .EmptyArgument = CouponRedeemResultCode::NotFound,
        .NoConnection = CouponRedeemResultCode::Offline,
        .Read = ReadRedemption};
    return CallAsync(contract, "redeemCoupon", Json::Object({{"code", std::move(normalizedCode)}}));
}

}  // namespace qm
