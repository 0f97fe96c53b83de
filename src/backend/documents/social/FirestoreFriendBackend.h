/*
 * Offers the friend list, its requests and the player search on top of CallableBackend, which
 * supplies the readiness check and the server calls. Reads report failure through their return
 * value, so callers have to tell an empty answer from a missing one.
 */
#pragma once

#include "backend/documents/database/CallableBackend.h"
#include "backend/services/IFriendBackend.h"

namespace qm {

/// Reads friend edges and public profiles from the database; only the server's functions change an edge.
class FirestoreFriendBackend final : public IFriendBackend, public CallableBackend {
public:
    explicit FirestoreFriendBackend(std::string databaseId = "")
        : CallableBackend("FirestoreFriendBackend", std::move(databaseId)) {}

    Task<bool> InitializeAsync() override { return TaskFromResult(TryInitialize()); }

    Task<FriendActionResultDto> SendFriendRequestAsync(std::string targetUid) override;
    Task<FriendActionResultDto> AcceptFriendRequestAsync(std::string requesterUid) override;
    Task<FriendActionResultDto> RejectOrCancelFriendRequestAsync(std::string otherUid) override;
    Task<FriendActionResultDto> RemoveFriendAsync(std::string friendUid) override;

    // An empty optional means that the edges could not be read; a player without friends gets an
    // empty list.
    Task<std::optional<std::vector<FriendEdgeDto>>> ReadMyEdgesAsync(std::string myUid) override;
    // Gives -1 when the count could not be made, so 0 really means no requests.
    Task<int> CountReceivedRequestsAsync(std::string myUid) override;
    Task<std::optional<FriendDisplayDto>> ReadFriendDisplayAsync(std::string uid, std::string seasonId) override;
    // Unlike ReadFriendDisplayAsync, tells an unknown player from a failed read.
    Task<FriendLookupDto> LookUpPlayerAsync(std::string uid, std::string seasonId) override;
    Task<std::optional<FriendNicknameSearchResultDto>> SearchProfilesByNicknameAsync(std::string nicknameKey,
                                                                                     std::string nicknameTag,
                                                                                     int maxResults) override;

private:
    // `argumentKey` is the name under which the server function expects `uid`, and it differs
    // between the actions.
    Task<FriendActionResultDto> CallFriendActionAsync(const char* function, std::string_view argumentKey,
                                                      std::string uid);
};

}  // namespace qm
