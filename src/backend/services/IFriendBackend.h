#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/PublicRecords.h"
#include "core/Enum.h"
#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "data/types/SocialTypes.h"

namespace qm {

QM_ENUM(FriendActionResult, Ok, AcceptedImmediately, SelfRequest, TargetNotFound, AlreadyFriends, AlreadyRequested,
        MySentFull, MyFriendsFull, TargetFriendsFull, EdgeNotFound, Unauthenticated, Failed);

/// One relation, as one of its two players sees it.
struct FriendEdgeDto {
    std::string OtherUid;
    FriendRelationState State = FriendRelationState::Received;
    DateTime CreatedAtUtc;

    bool operator==(const FriendEdgeDto&) const = default;
};

/// How a friend or a search candidate is shown.
struct FriendDisplayDto {
    std::string Uid;
    std::string Nickname;
    std::string NicknameTag;
    CatAppearanceDto RepCat;
    int FrameId = 0;
    int NicknameThemeId = 0;
    int Score = 0;
    /// Whether the score is that of a ranking week.
    bool HasSeasonEntry = false;
    int Level = 0;
    DateTime LastActiveAtUtc;
};

struct FriendNicknameSearchResultDto {
    std::vector<FriendDisplayDto> Candidates;
    bool HasMoreThanMax = false;
};

/// A look-up of one player: whether the read went through, and if so the record, none for nobody of that uid.
struct FriendLookupDto {
    bool IsSuccess = false;
    std::optional<FriendDisplayDto> Record;
};

struct FriendActionResultDto {
    FriendActionResult Result = FriendActionResult::Ok;
};

/// Friends and friend requests. The actions are the signed-in player's; a failed read gives none, or -1.
class IFriendBackend {
public:
    virtual ~IFriendBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;

    virtual Task<FriendActionResultDto> SendFriendRequestAsync(std::string targetUid) = 0;
    virtual Task<FriendActionResultDto> AcceptFriendRequestAsync(std::string requesterUid) = 0;
    virtual Task<FriendActionResultDto> RejectOrCancelFriendRequestAsync(std::string otherUid) = 0;
    virtual Task<FriendActionResultDto> RemoveFriendAsync(std::string friendUid) = 0;

    /// Received requests, sent requests, then friends.
    virtual Task<std::optional<std::vector<FriendEdgeDto>>> ReadMyEdgesAsync(std::string myUid) = 0;
    virtual Task<int> CountReceivedRequestsAsync(std::string myUid) = 0;
    /// The player's entry of that week, or else the profile.
    virtual Task<std::optional<FriendDisplayDto>> ReadFriendDisplayAsync(std::string uid, std::string seasonId) = 0;
    /// The same, telling a read that failed from a player who is not there.
    virtual Task<FriendLookupDto> LookUpPlayerAsync(std::string uid, std::string seasonId) = 0;
    /// The most recently active first. An empty tag matches any.
    virtual Task<std::optional<FriendNicknameSearchResultDto>> SearchProfilesByNicknameAsync(std::string nicknameKey,
                                                                                             std::string nicknameTag,
                                                                                             int maxResults) = 0;
};

}  // namespace qm
