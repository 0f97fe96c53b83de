#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/types/CatTypes.h"
#include "data/types/SocialTypes.h"
#include "logic/RuleObject.h"

namespace qm {

struct FriendEdgeSnapshot {
    std::string OtherUid{};
    FriendRelationState State = FriendRelationState::Received;
    DateTime CreatedAtUtc{};
};

/// How another player is shown, as of one ranking season.
struct FriendDisplaySnapshot {
    std::string Uid{};
    std::string Nickname{};
    std::string NicknameTag{};
    int CatId = 0;
    std::vector<int> EquippedSkinIds{};
    CatBodyShape BodyShape = CatBodyShape::Normal;
    CatTailLength TailLength = CatTailLength::Normal;
    int FrameId = 0;
    int NicknameThemeId = 0;
    int Score = 0;
    bool HasSeasonEntry = false;
    int Level = 0;
    DateTime LastActiveAtUtc{};
};

/// The player's friends and requests as the server last told them. Nothing here is saved.
class FriendLogic final : public RuleObject {
public:
    static constexpr int MinUidLength = 20;

    Event<> OnFriendStateChanged;

    static bool IsValidUidFormat(std::string_view input);
    static bool IsSelfRequest(std::string_view input, std::string_view myUid);

    void SetServerState(std::vector<FriendEdgeSnapshot> edges);
    /// Raises nothing.
    void ClearServerState();
    bool HasServerState() const { return _hasServerState; }
    /// All that start-up learns; the whole list waits for the friend window.
    void SetReceivedRequestCount(int count);
    /// Mirrors what the server has just done. No state removes the edge; an edge that exists keeps its time.
    void ApplyLocalEdgeChange(std::string_view otherUid, std::optional<FriendRelationState> newState,
                              DateTime createdAtUtc);

    int CountByState(FriendRelationState state) const;
    int GetReceivedCount() const { return CountByState(FriendRelationState::Received); }
    int GetMutualCount() const { return CountByState(FriendRelationState::Mutual); }
    bool HasReceivedRequest() const;
    std::optional<FriendRelationState> GetRelation(std::string_view uid) const;
    bool CanSendMore() const;
    bool IsFriendListFull() const;

    void SetDisplaySnapshot(std::string_view uid, std::string_view seasonId, FriendDisplaySnapshot snapshot);
    const FriendDisplaySnapshot* TryGetDisplay(std::string_view uid, std::string_view seasonId) const;
    /// Received and then sent requests, oldest first; then friends, best score first.
    std::vector<FriendEdgeSnapshot> GetOrderedRows(std::string_view seasonId) const;

private:
    static std::string DisplayKey(std::string_view uid, std::string_view seasonId);

    bool _hasServerState = false;
    std::vector<FriendEdgeSnapshot> _edges;
    int _receivedRequestCount = 0;
    std::map<std::string, FriendDisplaySnapshot> _displayByKey;
};

}  // namespace qm
