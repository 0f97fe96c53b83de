#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/OrderedMap.h"
#include "core/json/Json.h"
#include "core/time/DateTime.h"

/// What the server decides, apart from where it keeps things: the local cloud and the in-memory backends both run
/// these. A rule changes the records that it is given and answers with the result text of the server's reply.
namespace qm::ServerRules {

using Verdict = std::string_view;
inline constexpr Verdict Ok = "OK";

/// The one relation between two players.
struct FriendEdge {
    std::string RequesterUid;
    std::string ReceiverUid;
    bool IsAccepted = false;
    DateTime CreatedAtUtc;

    bool IsMember(std::string_view uid) const { return RequesterUid == uid || ReceiverUid == uid; }
    bool Joins(std::string_view one, std::string_view other) const;
    bool operator==(const FriendEdge&) const = default;
};

/// One player's action towards another.
struct FriendAction {
    /// At least every edge of either player.
    std::vector<FriendEdge>& Edges;
    std::string Caller;
    std::string Other;
    bool OtherHasProfile = false;
    DateTime Now;
};
using FriendRule = Verdict (*)(const FriendAction&);

Verdict SendFriendRequest(const FriendAction& action);
Verdict AcceptFriendRequest(const FriendAction& action);
Verdict RejectOrCancelFriendRequest(const FriendAction& action);
Verdict RemoveFriend(const FriendAction& action);

struct InviteState {
    std::string ReferrerUid;
    int ReceivedCount = 0;
};

/// `referrerState` is null for a player without a profile.
Verdict CreateReferral(std::string_view caller, InviteState& callerState, std::string_view referrer,
                       InviteState* referrerState);

struct MailState {
    std::int64_t ExpiresAtEpochSeconds = 0;
    bool IsClaimed = false;
};

inline constexpr Verdict AlreadyClaimed = "ALREADY_CLAIMED";
/// The mail is to be marked on `Ok`. Its attachments go with that and with `AlreadyClaimed`.
Verdict JudgeMailClaim(std::optional<MailState> mail, DateTime now);
Json ComposeAttachment(std::string_view type, int amount, int index);
/// A mail's document. The texts are maps by language code.
Json ComposeMail(Json title, Json body, Json attachments, DateTime now, TimeSpan life);

/// Any player may redeem a shared code; a unique one is spent by the first.
inline constexpr std::string_view KindShared = "shared";
inline constexpr std::string_view KindUnique = "unique";

struct CouponCampaign {
    std::string Kind;
    DateTime StartAtUtc;
    std::optional<DateTime> EndAtUtc;
    int PerUserLimit = 1;
    bool IsDisabled = false;
    /// Attachments, as a mail holds them.
    Json Rewards;
};

struct CouponCode {
    std::string CampaignId;
    /// Who spent a unique code.
    std::string RedeemedBy;
    std::string RedeemedMailId;
};

/// The codes of one campaign that one player has redeemed, each with the mail that it brought.
using CouponUses = OrderedMap<std::string, std::string>;

struct CouponRedemption {
    std::string Caller;
    std::string Text;
    CouponCode& Code;
    const CouponCampaign& Campaign;
    CouponUses& Uses;
    DateTime Now;
    /// Delivers a mail's document to the caller and gives its id.
    std::function<std::string(Json mail)> IssueMail;
};

struct CouponVerdict {
    Verdict Result = "COUPON_NOT_FOUND";
    std::string MailId;
    std::string CampaignId;
};

CouponVerdict RedeemCoupon(const CouponRedemption& redemption);
std::string CouponMailId(int sequence);

}  // namespace qm::ServerRules
