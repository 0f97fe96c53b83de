/*
 * Answers HTTP calls to the cloud's server functions: it finds the function by name, identifies
 * the caller from the ID token, checks the body and runs the handler in one transaction. The
 * handlers load records, hand them to a rule that gives a verdict and may alter them, and store
 * what the verdict or the alterations call for. A verdict that turns the player down is still an
 * HTTP success; error statuses are for calls that never reach a handler.
 */
#include "platform/localcloud/server/ServerFunctions.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/cloud/CloudPaths.h"
#include "platform/localcloud/server/AccessRules.h"
#include "platform/localcloud/server/AuthServer.h"
#include "platform/localcloud/server/LocalCloud.h"
#include "platform/localcloud/server/ServerRecords.h"

namespace qm {
namespace {

using namespace ServerRecords;
using namespace ServerRules;

// A suffix picks the database, not other code: "claimMailDev" runs the handler of "claimMail" on
// the dev database.
constexpr std::string_view DevSuffix = "Dev";
constexpr std::string_view BearerPrefix = "Bearer ";

// Store and Data are references to locals of ServeFunction, so a Call must not outlive the handler
// it is passed to.
struct Call {
    DocumentStore& Store;
    std::string Caller;
    /// The function's one required text.
    std::string Argument;
    const Json& Data;
};

Json Reply(Verdict verdict) {
    return Json::Object({{"result", verdict}});
}

/// Null unless the id is a single name and the collection has such a document.
Json Find(const DocumentStore& store, const DocumentPath& collection, std::string_view id) {
    return DocumentPath::IsValidName(id) ? store.FieldsOf(collection / id) : Json();
}

bool Holds(const std::vector<FriendEdge>& edges, const FriendEdge& edge) {
    return std::ranges::find(edges, edge) != edges.end();
}

// The rule edits a list of edges in memory, and the difference between the lists before and after
// is written back. The verdict plays no part in that: a rule that leaves the list alone causes no
// write.
template <FriendRule Rule>
Json ServeFriendAction(const Call& call) {
    std::vector<FriendEdge> before = LoadEdges(call.Store, call.Caller);
    for (const FriendEdge& edge : LoadEdges(call.Store, call.Argument)) {
        // An edge between the two players is in both loads and must enter the list once. If A has
        // A-B and A-C, and B has A-B and B-D, the list becomes A-B, A-C, B-D.
        if (!edge.IsMember(call.Caller)) before.push_back(edge);
    }
    std::vector<FriendEdge> after = before;
    const bool hasProfile = !Find(call.Store, CloudPaths::Profiles(), call.Argument).IsNull();
    const Verdict verdict = Rule({after, call.Caller, call.Argument, hasProfile, call.Store.Now()});

    // An altered edge equals nothing in the other list, so its old form is deleted and its new
    // form stored. Deleting comes first, because where both forms share a document the reverse
    // order would remove the new one.
    for (const FriendEdge& edge : before) {
        if (!Holds(after, edge)) DeleteEdge(call.Store, edge);
    }
    for (const FriendEdge& edge : after) {
        if (!Holds(before, edge)) StoreEdge(call.Store, edge);
    }
    return Reply(verdict);
}

Json ServeReferral(const Call& call) {
    const Json profile = Find(call.Store, CloudPaths::Profiles(), call.Argument);
    InviteState mine = LoadInviteState(call.Store, call.Caller);
    InviteState theirs = profile.IsNull() ? InviteState() : LoadInviteState(call.Store, call.Argument);
    // A null pointer tells the rule that the referrer has no profile. The rule works on local
    // copies, so unless the verdict is Ok its changes are dropped.
    const Verdict verdict = CreateReferral(call.Caller, mine, call.Argument, profile.IsNull() ? nullptr : &theirs);
    Json reply = Reply(verdict);
    if (verdict == Ok) {
        StoreInviteState(call.Store, call.Caller, mine);
        StoreInviteState(call.Store, call.Argument, theirs);
        reply.Set("referrerProfile", profile);
    }
    return reply;
}

Json ServeMailClaim(const Call& call) {
    // Any other scope, or none, means the caller's own mail.
    const bool isGlobal = call.Data["scope"].StringOr() == "global";
    const Json mail =
        Find(call.Store, isGlobal ? CloudPaths::GlobalMail() : CloudPaths::Mail(call.Caller), call.Argument);
    if (mail.IsNull()) return Reply(JudgeMailClaim(std::nullopt, call.Store.Now()));

    // A personal mail carries its own mark; for a global one, each player has a document that does.
    const DocumentPath mark =
        (isGlobal ? CloudPaths::MailClaims(call.Caller) : CloudPaths::Mail(call.Caller)) / call.Argument;
    // An expiry that is missing or unreadable becomes 0 seconds. A global mail not yet claimed has
    // no mark document, so its status reads as empty; the first claim creates the document through
    // SetField.
    const MailState state{Timestamp::Read(mail["expiresAt"]).value_or(DateTime::UnixEpoch()).ToUnixSeconds(),
                          call.Store.FieldsOf(mark)["status"].StringOr() == "claimed"};
    const Verdict verdict = JudgeMailClaim(state, call.Store.Now());
    if (verdict == Ok) call.Store.SetField(mark, "status", "claimed");

    Json reply = Reply(verdict);
    // A repeated claim also returns the attachments, so a client that lost the first reply can
    // still learn what it was given.
    if (verdict == Ok || verdict == AlreadyClaimed) reply.Set("attachments", mail["attachments"]);
    return reply;
}

CouponVerdict Redeem(const Call& call) {
    // Read from the documents and not from the token's "banned" claim, so a ban made after the
    // token was signed counts at once.
    if (AccessRules::IsBanned(call.Store, call.Caller)) return {"ACCOUNT_BANNED"};
    auto code = LoadCode(call.Store, call.Argument);
    const auto campaign = code ? LoadCampaign(call.Store, code->CampaignId) : std::nullopt;
    // The campaign is only looked up when the code exists, so past this line both are present. An
    // unknown code and a missing campaign give the same default verdict.
    if (!campaign) return {};

    // Passed to the rule, which calls it to write the mail and learn its id. The number is drawn
    // from a counter in the same store, within the transaction that ServeFunction opened.
    const auto issueMail = [&](Json mail) {
        const std::string id = CouponMailId(NextNumber(call.Store, "couponMail"));
        call.Store.Set(CloudPaths::Mail(call.Caller) / id, std::move(mail));
        return id;
    };
    CouponUses uses = LoadUses(call.Store, code->CampaignId, call.Caller);
    const auto verdict =
        RedeemCoupon({call.Caller, call.Argument, *code, *campaign, uses, call.Store.Now(), issueMail});
    // The rule may have altered the code and the uses in memory; they are stored together, and
    // only on success.
    if (verdict.Result == Ok) {
        StoreCode(call.Store, call.Argument, *code);
        StoreUses(call.Store, code->CampaignId, call.Caller, uses);
    }
    return verdict;
}

Json ServeCoupon(const Call& call) {
    const CouponVerdict verdict = Redeem(call);
    return Json::Object({{"result", verdict.Result}, {"mailId", verdict.MailId}, {"campaignId", verdict.CampaignId}});
}

struct Function {
    std::string_view Name;
    std::string_view ArgumentKey;
    Json (*Serve)(const Call&);
};

// To add a function, give its public name without the suffix, the key of its required text in
// "data", and its handler.
constexpr Function Functions[] = {
    {"sendFriendRequest", "targetUid", ServeFriendAction<SendFriendRequest>},
    {"acceptFriendRequest", "requesterUid", ServeFriendAction<AcceptFriendRequest>},
    {"rejectOrCancelFriendRequest", "otherUid", ServeFriendAction<RejectOrCancelFriendRequest>},
    {"removeFriend", "friendUid", ServeFriendAction<RemoveFriend>},
    {"createReferral", "referrerUid", ServeReferral},
    {"claimMail", "mailId", ServeMailClaim},
    {"redeemCoupon", "code", ServeCoupon},
};

HttpResponse Refuse(int httpStatus, std::string_view status, std::string_view message) {
    const Json error = Json::Object({{"status", status}, {"message", message}});
    return {.Status = httpStatus,
            .Body = Json::Object({{"error", error}}).Dump(),
            .Failure = fmt::format("HTTP {}", httpStatus)};
}

// Only an ID token is accepted here; a session token fails the check of its use. Empty text means
// that nobody is signed in.
std::string CallerOf(LocalCloud& cloud, const HttpRequest& request) {
    const std::string authorization = request.Headers.GetOr("Authorization", "");
    if (!authorization.starts_with(BearerPrefix)) return "";
    return AuthServer::CallerOf(cloud, TokenUse::Id, authorization.substr(BearerPrefix.size()));
}

}  // namespace

// Looks up the name as given and does not strip the "Dev" suffix. An unknown name gives empty
// text.
std::string_view FunctionArgumentKey(std::string_view name) {
    const Function* function = std::ranges::find(Functions, name, &Function::Name);
    return function == std::end(Functions) ? std::string_view() : function->ArgumentKey;
}

HttpResponse ServeFunction(LocalCloud& cloud, std::string_view name, const HttpRequest& request) {
    const bool isDev = name.ends_with(DevSuffix);
    if (isDev) name.remove_suffix(DevSuffix.size());
    const Function* function = std::ranges::find(Functions, name, &Function::Name);
    if (function == std::end(Functions)) return Refuse(501, "UNIMPLEMENTED", "There is no such function.");

    const std::string caller = CallerOf(cloud, request);
    if (caller.empty()) return Refuse(401, "UNAUTHENTICATED", "Sign in first.");

    // A body that does not parse becomes null, as does a missing "data", so both end in the 400
    // below when the argument turns out not to be a string.
    const Json data = Json::TryParse(request.Body).value_or(Json())["data"];
    const Json& argument = data[function->ArgumentKey];
    if (request.Method != "POST" || !argument.IsString()) return Refuse(400, "INVALID_ARGUMENT", "Bad request.");

    DocumentStore store = cloud.Documents(isDev ? LocalCloud::DevDatabaseId : "");
    Json result;
    // The handler's reads and writes form one unit, so a rule judges records that no other process
    // can change before the outcome is stored. If the handler throws, none of its writes remain.
    cloud.Transact([&] { result = function->Serve({store, caller, argument.AsString(), data}); });
    // The handler's reply is wrapped once more, so a verdict sits at result.result in the body.
    return {.Status = 200, .Body = Json::Object({{"result", result}}).Dump()};
}

}  // namespace qm
