/*
 * Turns friend edges, invite states, coupon records and counters into documents of a DocumentStore
 * and back. A load and its matching store share the same field names, so a renamed field has to
 * change on both sides. Missing fields fall back to defaults, while a missing campaign or code
 * gives no value at all. The functions hold no state between calls: a record changed by a rule
 * reaches the store only when it is stored again.
 */
#include "platform/localcloud/server/ServerRecords.h"

#include <algorithm>

#include "platform/cloud/CloudPaths.h"

namespace qm::ServerRecords {
namespace {

using namespace ServerRules;

// The two uids are sorted, so a pair has one document whoever asked first: a request from "bob" to
// "amy" and one from "amy" to "bob" both live at "amy_bob". This is what keeps a second edge
// between the same players from arising.
DocumentPath PathOf(const FriendEdge& edge) {
    const auto [first, second] = std::minmax(edge.RequesterUid, edge.ReceiverUid);
    return CloudPaths::FriendEdges() / (first + "_" + second);
}

DocumentPath CampaignPath(std::string_view id) {
    return {"couponCampaigns", id};
}

DocumentPath CodePath(std::string_view text) {
    return {"couponCodes", text};
}

}  // namespace

std::vector<FriendEdge> LoadEdges(const DocumentStore& store, std::string_view uid) {
    std::vector<FriendEdge> edges;
    // Matches on the "users" array that StoreEdge writes, which finds the player's edges on either
    // side with one query.
    for (const Document& edge : store.Query(DocumentQuery::In(CloudPaths::FriendEdges()).WhereContains("users", uid))) {
        edges.push_back({edge["requesterUid"].StringOr(), edge["receiverUid"].StringOr(),
                         edge["status"].StringOr() == "accepted",
                         Timestamp::Read(edge["_createdAt"]).value_or(DateTime())});
    }
    return edges;
}

// "users" repeats both uids only for the query in LoadEdges; an edge stored without it would no
// longer be found there. Whatever is not "accepted" reads back as pending.
void StoreEdge(DocumentStore& store, const FriendEdge& edge) {
    store.Set(PathOf(edge), Json::Object({{"requesterUid", edge.RequesterUid},
                                          {"receiverUid", edge.ReceiverUid},
                                          {"status", edge.IsAccepted ? "accepted" : "pending"},
                                          {"users", Json::Array({edge.RequesterUid, edge.ReceiverUid})},
                                          {"_createdAt", Timestamp::Of(edge.CreatedAtUtc)}}));
}

void DeleteEdge(DocumentStore& store, const FriendEdge& edge) {
    store.Delete(PathOf(edge));
}

void PruneDeletedAccount(DocumentStore& store, std::string_view uid) {
    // LoadEdges gives a list of its own, so deleting the documents does not disturb the loop.
    for (const FriendEdge& edge : LoadEdges(store, uid)) DeleteEdge(store, edge);
    for (const Document& entry : store.Query(DocumentQuery::In(CloudPaths::RankEntries(uid)))) store.Delete(entry.Path);
    for (const DocumentPath& path :
         {CloudPaths::Visit(uid), CloudPaths::Profile(uid), CloudPaths::InviteState(uid), CloudPaths::PushState(uid)}) {
        store.Delete(path);
    }
}

InviteState LoadInviteState(const DocumentStore& store, std::string_view uid) {
    const Json fields = store.FieldsOf(CloudPaths::InviteState(uid));
    return {fields["referrerUid"].StringOr(), fields["receivedCount"].IntOr(0)};
}

void StoreInviteState(DocumentStore& store, std::string_view uid, const InviteState& state) {
    Json fields = Json::Object({{"receivedCount", state.ReceivedCount}});
    // A player without a referrer gets no such field, and LoadInviteState reads its absence back
    // as an empty uid.
    if (!state.ReferrerUid.empty()) fields.Set("referrerUid", state.ReferrerUid);
    store.Set(CloudPaths::InviteState(uid), std::move(fields));
}

// No value means that there is no such campaign. In one that exists, a missing "endAt" leaves it
// open-ended, a missing "perUserLimit" allows one code per player, and a missing "disabled" leaves
// it running.
std::optional<CouponCampaign> LoadCampaign(const DocumentStore& store, std::string_view id) {
    const Json fields = store.FieldsOf(CampaignPath(id));
    if (fields.IsNull()) return std::nullopt;
    return CouponCampaign{.Kind = fields["kind"].StringOr(),
                          .StartAtUtc = Timestamp::Read(fields["startAt"]).value_or(DateTime()),
                          .EndAtUtc = Timestamp::Read(fields["endAt"]),
                          .PerUserLimit = fields["perUserLimit"].IntOr(1),
                          .IsDisabled = fields["disabled"].BoolOr(false),
                          .Rewards = fields["rewards"]};
}

void StoreCampaign(DocumentStore& store, std::string_view id, const CouponCampaign& campaign) {
    store.Set(CampaignPath(id), Json::Object({{"kind", campaign.Kind},
                                              {"startAt", Timestamp::Of(campaign.StartAtUtc)},
                                              {"endAt", campaign.EndAtUtc ? Timestamp::Of(*campaign.EndAtUtc) : Json()},
                                              {"perUserLimit", campaign.PerUserLimit},
                                              {"disabled", campaign.IsDisabled},
                                              {"rewards", campaign.Rewards}}));
}

std::optional<CouponCode> LoadCode(const DocumentStore& store, std::string_view text) {
    // The text may be something that cannot name a document. It is tested before a path is built
    // from it, and then counts as a code that does not exist.
    const Json fields = DocumentPath::IsValidName(text) ? store.FieldsOf(CodePath(text)) : Json();
    if (fields.IsNull()) return std::nullopt;
    return CouponCode{fields["campaignId"].StringOr(), fields["redeemedBy"].StringOr(), fields["mailId"].StringOr()};
}

void StoreCode(DocumentStore& store, std::string_view text, const CouponCode& code) {
    store.Set(CodePath(text),
              Json::Object(
                  {{"campaignId", code.CampaignId}, {"redeemedBy", code.RedeemedBy}, {"mailId", code.RedeemedMailId}}));
}

// One document per player beneath the campaign, with a field for each redeemed code whose value is
// the mail's id. The number of fields is thus what the campaign's per-user limit is measured
// against.
CouponUses LoadUses(const DocumentStore& store, std::string_view campaignId, std::string_view uid) {
    const Json fields = store.FieldsOf(CampaignPath(campaignId) / "uses" / uid);
    CouponUses uses;
    for (const auto& [code, mailId] : fields.Members()) uses.Set(code, mailId.StringOr());
    return uses;
}

void StoreUses(DocumentStore& store, std::string_view campaignId, std::string_view uid, const CouponUses& uses) {
    Json fields = Json::Object();
    for (const auto& [code, mailId] : uses) fields.Set(code, mailId);
    store.Set(CampaignPath(campaignId) / "uses" / uid, std::move(fields));
}

// The counter keeps the last number given out, so one with no document starts at 1, and one that
// holds 7 gives 8 and then stores 8. The read and the write are separate steps, so two calls for
// the same counter must not interleave, or both would get the same number.
int NextNumber(DocumentStore& store, std::string_view counter) {
    const DocumentPath path{"counters", counter};
    const int number = store.FieldsOf(path)["last"].IntOr(0) + 1;
    store.SetField(path, "last", number);
    return number;
}

}  // namespace qm::ServerRecords
