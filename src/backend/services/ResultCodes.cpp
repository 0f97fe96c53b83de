/*
 * Holds the tables that turn server result texts into the codes of the friend, invite, mail and
 * coupon backends, each with a code for texts that match no row. The coupon table is also read
 * backwards, from code to text, for analytics, so the order of its rows matters in both
 * directions.
 */
#include "backend/services/ResultCodes.h"

#include <algorithm>

namespace qm {
namespace {

// Names the third field of a row. Rows that omit it count as failures, and `MapError` skips those
// that have it.
constexpr bool Success = true;

// In every table a text comes before those that it contains, and "OK" comes last.

constexpr ResultTable<FriendActionResult>::Row FriendRows[] = {
    {"ACCEPTED_IMMEDIATELY", FriendActionResult::AcceptedImmediately, Success},
    {"SELF_REQUEST", FriendActionResult::SelfRequest},
    {"ALREADY_FRIENDS", FriendActionResult::AlreadyFriends},
    {"ALREADY_REQUESTED", FriendActionResult::AlreadyRequested},
    {"ALREADY_EXISTS", FriendActionResult::AlreadyRequested},
    {"MY_SENT_FULL", FriendActionResult::MySentFull},
    {"TARGET_FRIENDS_FULL", FriendActionResult::TargetFriendsFull},
    {"MY_FRIENDS_FULL", FriendActionResult::MyFriendsFull},
    {"EDGE_NOT_FOUND", FriendActionResult::EdgeNotFound},
    {"NOT_FOUND", FriendActionResult::TargetNotFound},
    {"UNAUTHENTICATED", FriendActionResult::Unauthenticated},
    {"OK", FriendActionResult::Ok, Success},
};

// Several texts may share a code: a malformed uid is reported like one that nobody has.
constexpr ResultTable<InviteReferralResult>::Row InviteRows[] = {
    {"SELF_REFERRAL", InviteReferralResult::SelfReferral},
    {"INVALID_UID", InviteReferralResult::TargetNotFound},
    {"INVALID_ARGUMENT", InviteReferralResult::TargetNotFound},
    {"NOT_FOUND", InviteReferralResult::TargetNotFound},
    {"ALREADY_REFERRED", InviteReferralResult::AlreadyReferred},
    {"ALREADY_EXISTS", InviteReferralResult::AlreadyReferred},
    {"UNAUTHENTICATED", InviteReferralResult::Unauthenticated},
    {"OK", InviteReferralResult::Ok, Success},
};

// A text without a row here, such as "RATE_LIMITED", becomes `Error`.
constexpr ResultTable<MailClaimResultCode>::Row MailRows[] = {
    {"ALREADY_CLAIMED", MailClaimResultCode::AlreadyClaimed},
    {"EXPIRED", MailClaimResultCode::Expired},
    {"NOT_FOUND", MailClaimResultCode::NotFound},
    {"UNAUTHENTICATED", MailClaimResultCode::Unauthenticated},
    {"OK", MailClaimResultCode::Claimed, Success},
};

using CouponRow = ResultTable<CouponRedeemResultCode>::Row;
// Where two rows share a code, the upper one is its analytics text. "COUPON_NOT_FOUND" stands
// above "NOT_FOUND" for the match as well: it contains the shorter text, and both give `NotFound`.
// Moving "RESOURCE_EXHAUSTED" above "RATE_LIMITED" would change what analytics receives for
// `RateLimited`.
constexpr CouponRow CouponRows[] = {
    {"ALREADY_REDEEMED", CouponRedeemResultCode::AlreadyRedeemed},
    {"COUPON_NOT_FOUND", CouponRedeemResultCode::NotFound},
    {"COUPON_USED", CouponRedeemResultCode::AlreadyUsed},
    {"COUPON_MALFORMED", CouponRedeemResultCode::Malformed},
    {"LIMIT_REACHED", CouponRedeemResultCode::LimitReached},
    {"RATE_LIMITED", CouponRedeemResultCode::RateLimited},
    {"NOT_STARTED", CouponRedeemResultCode::NotStarted},
    {"EXPIRED", CouponRedeemResultCode::Expired},
    {"ACCOUNT_BANNED", CouponRedeemResultCode::Banned},
    {"UNAUTHENTICATED", CouponRedeemResultCode::Unauthenticated},
    {"NOT_FOUND", CouponRedeemResultCode::NotFound},
    {"RESOURCE_EXHAUSTED", CouponRedeemResultCode::RateLimited},
    {"OK", CouponRedeemResultCode::Redeemed, Success},
};

}  // namespace

// Each table only views its rows, which therefore need static storage. `constinit` has the tables
// ready before any dynamic initialization, so code that runs at startup can use them.
constinit const ResultTable<FriendActionResult> ResultCodes::Friend{FriendRows, FriendActionResult::Failed};
constinit const ResultTable<InviteReferralResult> ResultCodes::Invite{InviteRows, InviteReferralResult::Failed};
constinit const ResultTable<MailClaimResultCode> ResultCodes::Mail{MailRows, MailClaimResultCode::Error};
constinit const ResultTable<CouponRedeemResultCode> ResultCodes::Coupon{CouponRows, CouponRedeemResultCode::Error};

// Uses the mapping that may succeed, so it is meant for a result text and not for the text of an
// error.
CouponRedeemResultCode CouponRedeemResultCodeMapper::MapResultCode(std::string_view rawCode) {
    return ResultCodes::Coupon.MapResult(rawCode);
}

std::string_view CouponRedeemResultCodeMapper::ToAnalyticsResult(CouponRedeemResultCode code) {
    // `Offline` has no row, and without this line would be reported as "ERROR".
    if (code == CouponRedeemResultCode::Offline) return "OFFLINE";
    // Searches by code and stops at the first row: `Redeemed` gives "OK", `RateLimited` gives
    // "RATE_LIMITED", and `Error`, which has no row, falls through to "ERROR".
    const CouponRow* row = std::ranges::find(CouponRows, code, &CouponRow::Means);
    return row == std::end(CouponRows) ? "ERROR" : row->Text;
}

}  // namespace qm
