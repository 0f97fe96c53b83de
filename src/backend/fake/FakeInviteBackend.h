/*
 * Keeps each player's referral state apart from the public profiles, which decide who can be named
 * as referrer. Tests prepare both maps directly and then call as the signed-in player.
 */
#pragma once

#include <map>

#include "backend/fake/FakeBackend.h"
#include "backend/services/IInviteBackend.h"
#include "platform/localcloud/server/ServerRules.h"

namespace qm {

/// Referrals in memory, under the server's rules. Only a registered player can be named.
class FakeInviteBackend final : public IInviteBackend, public FakeBackend {
public:
    int CreateReferralCallCount = 0;
    int ReadInviteStateCallCount = 0;

    void RegisterProfile(const std::string& uid, PublicProfileDto profile = {});
    // Replaces the whole state without asking the rules, and needs no registered profile.
    void SetState(const std::string& uid, std::string referrerUid, int receivedCount);

    Task<bool> InitializeAsync() override { return TaskFromResult(!ForceFailure); }
    Task<InviteReferralResultDto> CreateReferralAsync(std::string referrerUid) override;
    Task<std::optional<InviteStateDto>> ReadInviteStateAsync(std::string uid) override;

private:
    // Reads and referrals add entries too, so a uid found here need not be registered.
    std::map<std::string, ServerRules::InviteState> _stateByUid;
    std::map<std::string, PublicProfileDto> _profileByUid;
};

}  // namespace qm
