/*
 * Holds the friend relations of many players in one object, so that a test can set up a scene and
 * then act in it. The register and seed methods write state directly, past the rules and
 * ForceFailure. The async methods check ForceFailure first and then use the same state, with the
 * actions done in the name of CallerUid().
 */
#pragma once

#include <map>

#include "backend/fake/FakeBackend.h"
#include "backend/services/IFriendBackend.h"
#include "platform/localcloud/server/ServerRules.h"

namespace qm {

/// Friends in memory, under the server's rules. Only registered players can be found or asked.
class FakeFriendBackend final : public IFriendBackend, public FakeBackend {
public:
    void RegisterProfile(const std::string& uid, FriendDisplayDto profile = {});
    // May come before or after RegisterProfile, but the score shows only once the profile exists.
    // A second score for the same season replaces the first.
    void RegisterSeasonEntry(const std::string& uid, const std::string& seasonId, int score);
    /// Replaces any edge between the two.
    void SeedEdge(const std::string& requesterUid, const std::string& receiverUid, bool isAccepted,
                  DateTime createdAtUtc);

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }

    Task<FriendActionResultDto> SendFriendRequestAsync(std::string targetUid) override;
    Task<FriendActionResultDto> AcceptFriendRequestAsync(std::string requesterUid) override;
    Task<FriendActionResultDto> RejectOrCancelFriendRequestAsync(std::string otherUid) override;
    Task<FriendActionResultDto> RemoveFriendAsync(std::string friendUid) override;

    Task<std::optional<std::vector<FriendEdgeDto>>> ReadMyEdgesAsync(std::string myUid) override;
    // Gives -1 on failure, so that 0 can mean no requests.
    Task<int> CountReceivedRequestsAsync(std::string myUid) override;
    Task<std::optional<FriendDisplayDto>> ReadFriendDisplayAsync(std::string uid, std::string seasonId) override;
    Task<FriendLookupDto> LookUpPlayerAsync(std::string uid, std::string seasonId) override;
    Task<std::optional<FriendNicknameSearchResultDto>> SearchProfilesByNicknameAsync(std::string nicknameKey,
                                                                                     std::string nicknameTag,
                                                                                     int maxResults) override;

private:
    // Shared path of the four actions, which differ just in the rule they pass.
    Task<FriendActionResultDto> ActAsync(ServerRules::FriendRule rule, const std::string& otherUid);
    std::vector<FriendEdgeDto> EdgesOf(const std::string& uid) const;

    // One edge stands for both players, stored from requester to receiver.
    std::vector<ServerRules::FriendEdge> _edges;
    std::map<std::string, FriendDisplayDto> _profileByUid;
    // Keyed by uid, then season id.
    std::map<std::pair<std::string, std::string>, int> _scoreByUidAndSeason;
};

}  // namespace qm
