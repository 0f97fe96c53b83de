/*
 * Holds the player's friend relations as last given by the server, with local changes laid over
 * them, and answers questions about them. Changes to the edges end in SetReceivedRequestCount,
 * which tells the listeners. Names and scores for display are kept apart, by uid and season, and
 * joined to the edges only when rows are sorted.
 */
#include "logic/social/FriendLogic.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "logic/GameConstants.h"
#include "logic/social/InviteLogic.h"

namespace qm {

QM_RULE_OBJECT(FriendLogic, Friend);

// Length is counted in UTF-16 units after trimming, so a character outside the basic plane counts
// as two.
bool FriendLogic::IsValidUidFormat(std::string_view input) {
    return Utf16Length(Trim(input)) >= MinUidLength;
}

bool FriendLogic::IsSelfRequest(std::string_view input, std::string_view myUid) {
    return InviteLogic::IsSelfReferral(input, myUid);
}

// Edges and flag are set before the count, whose event lets listeners read the new state at once.
void FriendLogic::SetServerState(std::vector<FriendEdgeSnapshot> edges) {
    _edges = std::move(edges);
    _hasServerState = true;
    SetReceivedRequestCount(GetReceivedCount());
}

// Raises no event, and the display snapshots stay.
void FriendLogic::ClearServerState() {
    _edges.clear();
    _hasServerState = false;
    _receivedRequestCount = 0;
}

// Raises the event even when the count stays the same; a negative count becomes 0.
void FriendLogic::SetReceivedRequestCount(int count) {
    _receivedRequestCount = std::max(count, 0);
    OnFriendStateChanged.Raise();
}

void FriendLogic::ApplyLocalEdgeChange(std::string_view otherUid, std::optional<FriendRelationState> newState,
                                       DateTime createdAtUtc) {
    if (otherUid.empty()) return;
    const auto edge = std::ranges::find(_edges, otherUid, &FriendEdgeSnapshot::OtherUid);
    if (edge == _edges.end()) {
        if (newState) _edges.push_back({std::string(otherUid), *newState, createdAtUtc});
    } else if (newState) {
        // Only the state changes; the edge keeps its first creation time, which the sorting uses.
        edge->State = *newState;
    } else {
        _edges.erase(edge);
    }
    SetReceivedRequestCount(GetReceivedCount());
}

int FriendLogic::CountByState(FriendRelationState state) const {
    return static_cast<int>(std::ranges::count(_edges, state, &FriendEdgeSnapshot::State));
}

// Until the server's edges are in, the count set on its own has to answer.
bool FriendLogic::HasReceivedRequest() const {
    return (_hasServerState ? GetReceivedCount() : _receivedRequestCount) > 0;
}

std::optional<FriendRelationState> FriendLogic::GetRelation(std::string_view uid) const {
    const auto edge = std::ranges::find(_edges, uid, &FriendEdgeSnapshot::OtherUid);
    if (uid.empty() || edge == _edges.end()) return std::nullopt;
    return edge->State;
}

bool FriendLogic::CanSendMore() const {
    return CountByState(FriendRelationState::Requested) < GameConstants::MaxSentPending;
}

bool FriendLogic::IsFriendListFull() const {
    return GetMutualCount() >= GameConstants::MaxFriends;
}

// Uid "abc" in season "s1" gives "abc|s1", so each season has its own snapshot.
std::string FriendLogic::DisplayKey(std::string_view uid, std::string_view seasonId) {
    return fmt::format("{}|{}", uid, seasonId);
}

void FriendLogic::SetDisplaySnapshot(std::string_view uid, std::string_view seasonId, FriendDisplaySnapshot snapshot) {
    if (!uid.empty()) _displayByKey[DisplayKey(uid, seasonId)] = std::move(snapshot);
}

const FriendDisplaySnapshot* FriendLogic::TryGetDisplay(std::string_view uid, std::string_view seasonId) const {
    const auto found = _displayByKey.find(DisplayKey(uid, seasonId));
    return found == _displayByKey.end() ? nullptr : &found->second;
}

std::vector<FriendEdgeSnapshot> FriendLogic::GetOrderedRows(std::string_view seasonId) const {
    const auto placeInBlock = [&](const FriendEdgeSnapshot& edge) {
        if (edge.State != FriendRelationState::Mutual) return edge.CreatedAtUtc.Ticks();
        const FriendDisplaySnapshot* display = TryGetDisplay(edge.OtherUid, seasonId);
        // Negated so that high scores come first: 300 and 120 sort as -300 and -120. A friend
        // without a snapshot counts as 0.
        return -std::int64_t{display ? display->Score : 0};
    };
    auto rows = _edges;
    std::ranges::sort(rows, {}, [&](const FriendEdgeSnapshot& edge) {
        // Groups by the enum's order, then by place; the uid settles ties, so equal scores keep a
        // steady order.
        return std::tuple(edge.State, placeInBlock(edge), std::string_view(edge.OtherUid));
    });
    return rows;
}

}  // namespace qm
