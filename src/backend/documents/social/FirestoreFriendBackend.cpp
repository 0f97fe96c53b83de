/*
 * Answers questions about friends by querying edge, profile and season documents directly, and
 * sends each change of an edge to a server function. The coroutines in the unnamed namespace do
 * the reading and let errors escape; the public methods check IsReady first, hand over a shared
 * database reference and turn a failure into a neutral answer. An edge is one document for two
 * players, with a requester, a receiver and a status, so the same edge looks different depending
 * on who reads it.
 */
#include "backend/documents/social/FirestoreFriendBackend.h"

#include <ranges>

#include "backend/documents/database/DocumentValues.h"
#include "backend/services/ResultCodes.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

using namespace DocumentValues;

// `side` is the name of the field that must hold the uid: receiverUid finds requests sent to the
// player, requesterUid those the player sent. The list and the count of received requests both
// build on this, which keeps their filters equal.
DocumentQuery PendingEdges(std::string side, std::string_view uid) {
    return DocumentQuery::In(CloudPaths::FriendEdges())
        .WhereEqual(std::move(side), uid)
        .WhereEqual("status", "pending");
}

// A mutual friend may have been on either side of the request, so accepted edges are matched
// through the users array and not through one of the two uid fields. Pending edges are sorted by
// _createdAt, and Firestore leaves out documents that lack the field sorted by, so an edge needs
// it to be listed.
DocumentQuery EdgesIn(FriendRelationState state, std::string_view uid) {
    if (state == FriendRelationState::Mutual) {
        return DocumentQuery::In(CloudPaths::FriendEdges())
            .WhereContains("users", uid)
            .WhereEqual("status", "accepted");
    }
    return PendingEdges(state == FriendRelationState::Received ? "receiverUid" : "requesterUid", uid)
        .OrderBy("_createdAt");
}

/// What a profile and a week's entry have in common.
FriendDisplayDto ReadDisplay(const std::string& uid, const Document& document) {
    // The uid is passed in because a season entry's own id is the season, not the player. Score
    // stays unset here, since the two kinds of document keep it in different fields.
    return {.Uid = uid,
            .Nickname = ReadText(document["nickname"]),
            .NicknameTag = ReadText(document["nicknameTag"]),
            .RepCat = ReadCat(document["repCat"]),
            .FrameId = ReadInt(document["frameId"]),
            .NicknameThemeId = ReadInt(document["nicknameThemeId"]),
            .Level = ReadInt(document["level"]),
            .LastActiveAtUtc = ReadTime(document["updatedAt"])};
}

// The town score wins as soon as it is above zero. With townScore 300 and fixedScore 120 the score
// is 300; with townScore 0 it is 120.
FriendDisplayDto FromProfileSummary(const Document& profile) {
    FriendDisplayDto display = ReadDisplay(profile.Id(), profile);
    const int townScore = ReadInt(profile["townScore"]);
    display.Score = townScore > 0 ? townScore : ReadInt(profile["fixedScore"]);
    return display;
}

Task<std::optional<std::vector<FriendEdgeDto>>> ReadEdgesAsync(DatabaseRef db, std::string myUid) {
    std::vector<FriendEdgeDto> edges;
    for (const FriendRelationState state : EnumValues<FriendRelationState>()) {
        for (const Document& edge : co_await db->QueryAsync(EdgesIn(state, myUid))) {
            const std::string requester = ReadText(edge["requesterUid"]);
            // The friend is whichever side is not the reader. For an edge from u1 to u2, u2 sees
            // the requester u1, while u1 finds itself as requester and takes the receiver u2.
            const std::string other = requester == myUid ? ReadText(edge["receiverUid"]) : requester;
            if (!other.empty()) edges.push_back({other, state, ReadTime(edge["_createdAt"])});
        }
    }
    // A player without edges gets an empty vector, never an empty optional; that one is left to
    // the caller for a read that did not happen.
    co_return edges;
}

Task<int> CountReceivedAsync(DatabaseRef db, std::string myUid) {
    co_return static_cast<int>(co_await db->CountAsync(PendingEdges("receiverUid", myUid)));
}

// Prefers the week's entry and falls back to the profile. Costs one read when the entry has a
// level or no season is given, and otherwise two.
Task<std::optional<FriendDisplayDto>> ReadDisplayAsync(DatabaseRef db, std::string uid, std::string seasonId) {
    std::optional<Document> entry;
    // An empty season id would leave the entry's path without a document name, so the lookup goes
    // straight to the profile.
    if (!seasonId.empty()) entry = co_await db->GetAsync(CloudPaths::RankEntries(uid) / seasonId);
    if (!entry) {
        const auto profile = co_await db->GetAsync(CloudPaths::Profile(uid));
        co_return profile ? std::optional(FromProfileSummary(*profile)) : std::nullopt;
    }

    FriendDisplayDto display = ReadDisplay(uid, *entry);
    display.Score = ReadInt((*entry)["score"]);
    display.HasSeasonEntry = true;
    if (display.Level > 0) co_return display;

    // An entry without a level borrows it from the profile. The entry's score and names stay, and
    // its time is replaced only while it is still the default DateTime.
    if (const auto profile = co_await db->GetAsync(CloudPaths::Profile(uid))) {
        display.Level = ReadInt((*profile)["level"]);
        if (display.LastActiveAtUtc == DateTime()) display.LastActiveAtUtc = ReadTime((*profile)["updatedAt"]);
    }
    co_return display;
}

// An empty tag searches all tags of the nickname. The limit is widened to 64 bits before one is
// added, so the largest int does not overflow.
Task<std::optional<FriendNicknameSearchResultDto>> SearchAsync(DatabaseRef db, std::string key, std::string tag,
                                                               int maxResults) {
    DocumentQuery query = DocumentQuery::In(CloudPaths::Profiles()).WhereEqual("_nicknameKey", key);
    if (!tag.empty()) query.WhereEqual("nicknameTag", tag);
    // One more than is shown tells whether there are more.
    const auto profiles =
        co_await db->QueryAsync(query.OrderByDescending("updatedAt").Limit(std::int64_t{maxResults} + 1));

    // With maxResults 10 the query asks for 11. Eleven hits set HasMoreThanMax and the loop shows
    // ten of them; ten hits or fewer are all shown and leave it false.
    FriendNicknameSearchResultDto found{.HasMoreThanMax = std::ssize(profiles) > maxResults};
    for (const Document& profile : profiles | std::views::take(maxResults)) {
        found.Candidates.push_back(FromProfileSummary(profile));
    }
    co_return found;
}

}  // namespace

Task<FriendActionResultDto> FirestoreFriendBackend::SendFriendRequestAsync(std::string targetUid) {
    return CallFriendActionAsync("sendFriendRequest", "targetUid", std::move(targetUid));
}

Task<FriendActionResultDto> FirestoreFriendBackend::AcceptFriendRequestAsync(std::string requesterUid) {
    return CallFriendActionAsync("acceptFriendRequest", "requesterUid", std::move(requesterUid));
}

// One server function serves both sides of a pending request, so the caller gives just the other
// player and does not say whether this is a rejection or a withdrawal.
Task<FriendActionResultDto> FirestoreFriendBackend::RejectOrCancelFriendRequestAsync(std::string otherUid) {
    return CallFriendActionAsync("rejectOrCancelFriendRequest", "otherUid", std::move(otherUid));
}

Task<FriendActionResultDto> FirestoreFriendBackend::RemoveFriendAsync(std::string friendUid) {
    return CallFriendActionAsync("removeFriend", "friendUid", std::move(friendUid));
}

Task<std::optional<std::vector<FriendEdgeDto>>> FirestoreFriendBackend::ReadMyEdgesAsync(std::string myUid) {
    if (!IsReady(myUid)) co_return std::nullopt;
    co_return co_await OrNeutral(ReadEdgesAsync(ShareDb(), myUid), "친구 엣지 read");
}

Task<int> FirestoreFriendBackend::CountReceivedRequestsAsync(std::string myUid) {
    if (!IsReady(myUid)) co_return -1;
    co_return co_await OrNeutral(CountReceivedAsync(ShareDb(), myUid), "수신 신청 count", -1);
}

Task<std::optional<FriendDisplayDto>> FirestoreFriendBackend::ReadFriendDisplayAsync(std::string uid,
                                                                                     std::string seasonId) {
    if (!IsReady(uid)) co_return std::nullopt;
    co_return co_await OrNeutral(ReadDisplayAsync(ShareDb(), uid, seasonId), "친구 표시 데이터 read");
}

Task<FriendLookupDto> FirestoreFriendBackend::LookUpPlayerAsync(std::string uid, std::string seasonId) {
    if (!IsReady(uid)) co_return FriendLookupDto();
    // Does its own catching instead of using OrNeutral, because an empty optional alone could not
    // tell a player who does not exist from a read that failed. The first case returns true with
    // no display, the second a default FriendLookupDto.
    try {
        co_return FriendLookupDto{true, co_await ReadDisplayAsync(ShareDb(), uid, seasonId)};
    } catch (const std::exception& error) {
        LogBackendFailure("플레이어 조회 read", error);
    }
    co_return FriendLookupDto();
}

Task<std::optional<FriendNicknameSearchResultDto>> FirestoreFriendBackend::SearchProfilesByNicknameAsync(
    std::string nicknameKey, std::string nicknameTag, int maxResults) {
    // The nickname key takes the place of the uid in the readiness check. A limit below 1 is
    // refused here because std::views::take must not be given a negative count.
    if (!IsReady(nicknameKey) || maxResults < 1) co_return std::nullopt;
    co_return co_await OrNeutral(SearchAsync(ShareDb(), nicknameKey, nicknameTag, maxResults), "닉네임 검색");
}

Task<FriendActionResultDto> FirestoreFriendBackend::CallFriendActionAsync(const char* function,
                                                                          std::string_view argumentKey,
                                                                          std::string uid) {
    // The second member is the answer for an empty uid. There is no reader for further fields, as
    // these actions give back nothing but their result code.
    const CallableContract<FriendActionResultDto, FriendActionResult> contract{ResultCodes::Friend,
                                                                               FriendActionResult::TargetNotFound};
    return CallAsync(contract, function, Json::Object({{argumentKey, std::move(uid)}}));
}

}  // namespace qm
