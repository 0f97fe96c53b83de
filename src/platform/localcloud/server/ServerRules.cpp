/*
 * Decides friend requests, referrals, mail claims and coupon redemptions on records that the
 * caller has loaded, and changes those records in place. Nothing is read from or written to a
 * store here, and the current time is passed in. A rule runs its checks in a fixed order and
 * answers with the first that fails, so the order decides which text a player gets when several
 * apply. An answer other than Ok can still come with a changed record, as when a request is
 * renewed or accepted at once, so callers cannot take Ok as the only sign that something must be
 * stored.
 */
#include "platform/localcloud/server/ServerRules.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/text/Unicode.h"
#include "platform/cloud/Document.h"

namespace qm::ServerRules {
namespace {

constexpr int MaxSentRequests = 10;
constexpr int MaxReceivedRequests = 30;
constexpr int MaxFriends = 50;
constexpr std::size_t MinUidLength = 20;
constexpr std::size_t MaxUidLength = 128;
constexpr int IssuedMailExpiryDays = 30;

// The result points into action.Edges, which can be changed even through a const action because it
// is a reference. Adding or erasing an edge makes the pointer stale.
FriendEdge* EdgeOf(const FriendAction& action) {
    const auto edge = std::ranges::find_if(
        action.Edges, [&](const FriendEdge& each) { return each.Joins(action.Caller, action.Other); });
    return edge == action.Edges.end() ? nullptr : &*edge;
}

// Only accepted edges count, on either side; pending requests take up no room.
bool HasNoRoomForFriends(const std::vector<FriendEdge>& edges, std::string_view uid) {
    return std::ranges::count_if(edges, [&](const auto& edge) { return edge.IsAccepted && edge.IsMember(uid); }) >=
           MaxFriends;
}

// Works on a copy, so the caller's list stays whole. `side` chooses the direction: RequesterUid
// gives the requests that the player has sent, ReceiverUid those that wait for an answer.
std::vector<FriendEdge> Pending(std::vector<FriendEdge> edges, std::string FriendEdge::* side, std::string_view uid) {
    std::erase_if(edges, [&](const FriendEdge& edge) { return edge.IsAccepted || edge.*side != uid; });
    return edges;
}

/// A full inbox loses its oldest request, so that nobody becomes unreachable.
void MakeRoomForRequest(std::vector<FriendEdge>& edges, std::string_view receiver) {
    const auto received = Pending(edges, &FriendEdge::ReceiverUid, receiver);
    // With 30 waiting, the oldest goes and the new request makes it 30 again; with 29 nothing is
    // dropped.
    if (received.size() < MaxReceivedRequests) return;
    std::erase(edges, std::ranges::min(received, {}, &FriendEdge::CreatedAtUtc));
}

// The state must match what the action is meant for, so cancelling cannot end a friendship and
// unfriending cannot withdraw a request.
Verdict RemoveEdge(const FriendAction& action, bool isAccepted) {
    const FriendEdge* edge = EdgeOf(action);
    if (!edge || edge->IsAccepted != isAccepted) return "EDGE_NOT_FOUND";
    // The edge is copied first: erase moves elements within the vector while it compares, and a
    // reference into that vector would change its value midway.
    std::erase(action.Edges, FriendEdge(*edge));
    return Ok;
}

// Tests only length and characters, not whether such a player exists.
bool LooksLikeUid(std::string_view text) {
    return text.size() >= MinUidLength && text.size() <= MaxUidLength && std::ranges::all_of(text, [](char c) {
               return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || c == '-';
           });
}

std::optional<Verdict> FindCouponRefusal(const CouponRedemption& redemption) {
    const CouponCampaign& campaign = redemption.Campaign;
    if (!redemption.Code.RedeemedBy.empty()) return "COUPON_USED";
    if (std::ssize(redemption.Uses) >= campaign.PerUserLimit) return "LIMIT_REACHED";
    // The period includes its start and excludes its end: at exactly EndAtUtc the coupon has
    // expired.
    if (redemption.Now < campaign.StartAtUtc) return "NOT_STARTED";
    if (campaign.EndAtUtc && redemption.Now >= *campaign.EndAtUtc) return "EXPIRED";
    if (campaign.Rewards.Items().empty()) return "COUPON_MALFORMED";
    return std::nullopt;
}

}  // namespace

bool FriendEdge::Joins(std::string_view one, std::string_view other) const {
    return (RequesterUid == one && ReceiverUid == other) || (RequesterUid == other && ReceiverUid == one);
}

Verdict SendFriendRequest(const FriendAction& action) {
    if (action.Other == action.Caller) return "SELF_REQUEST";
    if (!action.OtherHasProfile) return "TARGET_NOT_FOUND";
    if (FriendEdge* edge = EdgeOf(action)) {
        if (edge->IsAccepted) return "ALREADY_FRIENDS";
        if (edge->RequesterUid == action.Caller) {
            // Asking again renews the date, so the request moves away from being the oldest, which
            // is the one a full inbox drops.
            edge->CreatedAtUtc = action.Now;
            return "ALREADY_REQUESTED";
        }
        // The other player had already asked, so this request serves as the answer to theirs.
        edge->IsAccepted = true;
        return "ACCEPTED_IMMEDIATELY";
    }
    // Ten unanswered requests are the most a player may have out; the eleventh is refused.
    if (Pending(action.Edges, &FriendEdge::RequesterUid, action.Caller).size() >= MaxSentRequests)
        return "MY_SENT_FULL";
    if (HasNoRoomForFriends(action.Edges, action.Caller)) return "MY_FRIENDS_FULL";

    // Comes after the last refusal, so that a request which fails costs the receiver none of
    // theirs.
    MakeRoomForRequest(action.Edges, action.Other);
    action.Edges.push_back({action.Caller, action.Other, false, action.Now});
    return Ok;
}

Verdict AcceptFriendRequest(const FriendAction& action) {
    FriendEdge* edge = EdgeOf(action);
    // Only the receiver may accept; the one who asked gets the same answer as if there were no
    // request.
    if (!edge || edge->IsAccepted || edge->ReceiverUid != action.Caller) return "EDGE_NOT_FOUND";
    // The edge in question is still pending and so not counted: a player with 49 friends may
    // accept a fiftieth, one with 50 may not.
    if (HasNoRoomForFriends(action.Edges, action.Caller)) return "MY_FRIENDS_FULL";
    if (HasNoRoomForFriends(action.Edges, action.Other)) return "TARGET_FRIENDS_FULL";
    edge->IsAccepted = true;
    return Ok;
}

Verdict RejectOrCancelFriendRequest(const FriendAction& action) {
    return RemoveEdge(action, false);
}

Verdict RemoveFriend(const FriendAction& action) {
    return RemoveEdge(action, true);
}

// Both states stay untouched unless the answer is Ok. A referrer is set once and never replaced,
// so one caller adds to a referrer's count only once.
Verdict CreateReferral(std::string_view caller, InviteState& callerState, std::string_view referrer,
                       InviteState* referrerState) {
    if (!LooksLikeUid(referrer)) return "INVALID_UID";
    if (referrer == caller) return "SELF_REFERRAL";
    if (!referrerState) return "TARGET_NOT_FOUND";
    if (!callerState.ReferrerUid.empty()) return "ALREADY_REFERRED";
    callerState.ReferrerUid = referrer;
    ++referrerState->ReceivedCount;
    return Ok;
}

Verdict JudgeMailClaim(std::optional<MailState> mail, DateTime now) {
    if (!mail) return "MAIL_NOT_FOUND";
    // Expiry is judged before the claim, so a claimed mail answers EXPIRED once its time has come,
    // not AlreadyClaimed.
    if (now.ToUnixSeconds() >= mail->ExpiresAtEpochSeconds) return "EXPIRED";
    return mail->IsClaimed ? AlreadyClaimed : Ok;
}

Json ComposeAttachment(std::string_view type, int amount, int index) {
    return Json::Object({{"type", type}, {"amount", amount}, {"index", index}});
}

Json ComposeMail(Json title, Json body, Json attachments, DateTime now, TimeSpan life) {
    return Json::Object({{"title", std::move(title)},
                         {"body", std::move(body)},
                         {"attachments", std::move(attachments)},
                         {"status", "unclaimed"},
                         {"expiresAt", Timestamp::Of(now + life)},
                         {"_createdAt", Timestamp::Of(now)}});
}

CouponVerdict RedeemCoupon(const CouponRedemption& redemption) {
    auto& [caller, text, code, campaign, uses, now, issueMail] = redemption;
    // A disabled campaign gives the default verdict, COUPON_NOT_FOUND without ids, even to a
    // player who redeemed the code earlier.
    if (campaign.IsDisabled) return {};
    // Repeats are answered before the other refusals, so a player who tries again still gets the
    // id of the first mail after the campaign has ended or the limit is reached.
    if (const std::string* mailId = uses.Find(text)) return {"ALREADY_REDEEMED", *mailId, code.CampaignId};
    if (code.RedeemedBy == caller) return {"ALREADY_REDEEMED", code.RedeemedMailId, code.CampaignId};
    if (const auto refusal = FindCouponRefusal(redemption)) return {*refusal, "", code.CampaignId};

    // In every language the game offers: a mail shows its title in the player's language, else in English.
    const Json title = Json::Object({{"ko", "쿠폰 보상"},
                                     {"en", "Coupon Reward"},
                                     {"es", "Recompensa del cupón"},
                                     {"fr", "Récompense du coupon"},
                                     {"de", "Gutschein-Belohnung"},
                                     {"pt", "Recompensa do cupom"},
                                     {"id", "Hadiah kupon"},
                                     {"zh-CN", "兑换码奖励"},
                                     {"zh-TW", "序號獎勵"},
                                     {"ja", "クーポンのごほうび"},
                                     {"vi", "Phần thưởng phiếu quà"},
                                     {"ru", "Подарок по купону"},
                                     {"th", "รางวัลจากคูปอง"}});
    // The mail comes first because its id goes into both records below.
    const std::string mailId =
        issueMail(ComposeMail(title, Json::Object(), campaign.Rewards, now, TimeSpan::FromDays(IssuedMailExpiryDays)));
    uses.Set(text, mailId);
    // A shared code must not name a redeemer, since FindCouponRefusal would then answer
    // COUPON_USED to everyone else.
    if (campaign.Kind == KindUnique) {
        code.RedeemedBy = caller;
        code.RedeemedMailId = mailId;
    }
    return {Ok, mailId, code.CampaignId};
}

// Pads to at least four digits: 7 gives "coupon-mail-0007", and 12345 keeps all five.
std::string CouponMailId(int sequence) {
    return fmt::format("coupon-mail-{:04}", sequence);
}

}  // namespace qm::ServerRules
