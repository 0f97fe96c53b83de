/*
 * Answers friend actions, friend lists and player searches from edges, profiles and season scores
 * held in memory. The four actions go through ActAsync, which runs a server rule on the shared
 * edge list and translates its verdict; the reads then derive each player's view from that same
 * list. Scores are stored apart from profiles and joined when a display is read. A target must be
 * registered before it is asked, because the rule is told whether the profile exists.
 */
#include "backend/fake/FakeFriendBackend.h"

#include <algorithm>

#include "backend/services/ResultCodes.h"
#include "logic/social/FriendSearchQueryLogic.h"

namespace qm {

// The uid argument overrides whatever Uid the profile carries, so the map key and the record
// agree.
void FakeFriendBackend::RegisterProfile(const std::string& uid, FriendDisplayDto profile) {
    if (uid.empty()) return;
    profile.Uid = uid;
    // The flag belongs to one season, and ReadFriendDisplayAsync sets it on its own copy. Left set
    // here, it would claim an entry for seasons without a score.
    profile.HasSeasonEntry = false;
    _profileByUid[uid] = std::move(profile);
}

void FakeFriendBackend::RegisterSeasonEntry(const std::string& uid, const std::string& seasonId, int score) {
    if (!uid.empty() && !seasonId.empty()) _scoreByUidAndSeason[{uid, seasonId}] = score;
}

void FakeFriendBackend::SeedEdge(const std::string& requesterUid, const std::string& receiverUid, bool isAccepted,
                                 DateTime createdAtUtc) {
    if (requesterUid.empty() || receiverUid.empty()) return;
    // Without this a pair could hold two edges, and EdgesOf would list the same friend twice.
    std::erase_if(_edges, [&](const auto& edge) { return edge.Joins(requesterUid, receiverUid); });
    _edges.push_back({requesterUid, receiverUid, isAccepted, createdAtUtc});
}

Task<FriendActionResultDto> FakeFriendBackend::SendFriendRequestAsync(std::string targetUid) {
    return ActAsync(ServerRules::SendFriendRequest, targetUid);
}

Task<FriendActionResultDto> FakeFriendBackend::AcceptFriendRequestAsync(std::string requesterUid) {
    return ActAsync(ServerRules::AcceptFriendRequest, requesterUid);
}

Task<FriendActionResultDto> FakeFriendBackend::RejectOrCancelFriendRequestAsync(std::string otherUid) {
    return ActAsync(ServerRules::RejectOrCancelFriendRequest, otherUid);
}

Task<FriendActionResultDto> FakeFriendBackend::RemoveFriendAsync(std::string friendUid) {
    return ActAsync(ServerRules::RemoveFriend, friendUid);
}

Task<std::optional<std::vector<FriendEdgeDto>>> FakeFriendBackend::ReadMyEdgesAsync(std::string myUid) {
    // None means the read failed. A player without friends gets an empty list instead.
    if (ForceFailure || myUid.empty()) co_return std::nullopt;
    co_return EdgesOf(myUid);
}

Task<int> FakeFriendBackend::CountReceivedRequestsAsync(std::string myUid) {
    if (ForceFailure || myUid.empty()) co_return -1;
    // Counts pending edges that someone else started: two requests received, one sent and one
    // accepted friend give 2.
    co_return static_cast<int>(
        std::ranges::count(EdgesOf(myUid), FriendRelationState::Received, &FriendEdgeDto::State));
}

Task<std::optional<FriendDisplayDto>> FakeFriendBackend::ReadFriendDisplayAsync(std::string uid, std::string seasonId) {
    if (ForceFailure || !_profileByUid.contains(uid)) co_return std::nullopt;
    // Works on a copy, so that one season's score does not stay in the stored profile and show up
    // for another season.
    FriendDisplayDto display = _profileByUid.at(uid);
    if (const auto entry = _scoreByUidAndSeason.find({uid, seasonId}); entry != _scoreByUidAndSeason.end()) {
        display.Score = entry->second;
        display.HasSeasonEntry = true;
    }
    co_return display;
}

Task<FriendLookupDto> FakeFriendBackend::LookUpPlayerAsync(std::string uid, std::string seasonId) {
    if (ForceFailure) co_return FriendLookupDto();
    // An unknown uid gives true with no display, which keeps "no such player" apart from a failed
    // lookup.
    co_return FriendLookupDto{true, co_await ReadFriendDisplayAsync(std::move(uid), std::move(seasonId))};
}

Task<std::optional<FriendNicknameSearchResultDto>> FakeFriendBackend::SearchProfilesByNicknameAsync(
    std::string nicknameKey, std::string nicknameTag, int maxResults) {
    if (ForceFailure || maxResults < 1 || nicknameKey.empty()) co_return std::nullopt;
    std::vector<FriendDisplayDto> matches;
    for (const auto& [uid, profile] : _profileByUid) {
        // Only the stored nickname is normalized here, so the caller must pass a key that went
        // through the same function.
        if (FriendSearchQueryLogic::NormalizeNicknameKey(profile.Nickname) != nicknameKey) continue;
        if (nicknameTag.empty() || profile.NicknameTag == nicknameTag) matches.push_back(profile);
    }
    // The most recently active come first, and ties stay in the map's uid order. Sorting before
    // the cut makes it drop the least recently active.
    std::ranges::stable_sort(matches, std::greater(), &FriendDisplayDto::LastActiveAtUtc);
    // Must be worked out before the resize: five matches with a maximum of 3 give three rows and
    // true, three matches give false.
    const bool hasMore = std::ssize(matches) > maxResults;
    if (hasMore) matches.resize(maxResults);
    co_return FriendNicknameSearchResultDto{std::move(matches), hasMore};
}

// The caller's identity comes from CallerUid(), not from an argument. Just the verdict is read
// back here, so any change to the edges has to be made by the rule itself.
Task<FriendActionResultDto> FakeFriendBackend::ActAsync(ServerRules::FriendRule rule, const std::string& otherUid) {
    const auto answer = [](FriendActionResult code) { return TaskFromResult(FriendActionResultDto{code}); };
    if (ForceFailure) return answer(FriendActionResult::Failed);
    if (CallerUid().empty()) return answer(FriendActionResult::Unauthenticated);
    const auto verdict = rule({_edges, CallerUid(), otherUid, _profileByUid.contains(otherUid), UtcNow()});
    return answer(ResultCodes::Friend.MapResult(verdict));
}

std::vector<FriendEdgeDto> FakeFriendBackend::EdgesOf(const std::string& uid) const {
    std::vector<FriendEdgeDto> edges;
    for (const ServerRules::FriendEdge& edge : _edges) {
        if (!edge.IsMember(uid)) continue;
        // One edge reads differently from its two ends: while A's request to B is pending, A sees
        // B as Requested and B sees A as Received. Once accepted, both see Mutual.
        const bool hasAsked = edge.RequesterUid == uid;
        const auto whilePending = hasAsked ? FriendRelationState::Requested : FriendRelationState::Received;
        edges.push_back({hasAsked ? edge.ReceiverUid : edge.RequesterUid,
                         edge.IsAccepted ? FriendRelationState::Mutual : whilePending, edge.CreatedAtUtc});
    }
    // Groups by the enum order of the states, the oldest edge first within a state.
    std::ranges::stable_sort(edges, {},
                             [](const FriendEdgeDto& edge) { return std::pair(edge.State, edge.CreatedAtUtc); });
    return edges;
}

}  // namespace qm
