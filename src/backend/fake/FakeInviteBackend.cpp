/*
 * Records who invited whom by giving both players' states to the server's referral rule and
 * mapping its verdict to a result. A success also carries the referrer's public profile.
 */
#include "backend/fake/FakeInviteBackend.h"

#include "backend/services/ResultCodes.h"

namespace qm {

void FakeInviteBackend::RegisterProfile(const std::string& uid, PublicProfileDto profile) {
    if (!uid.empty()) _profileByUid[uid] = std::move(profile);
}

void FakeInviteBackend::SetState(const std::string& uid, std::string referrerUid, int receivedCount) {
    if (!uid.empty()) _stateByUid[uid] = {std::move(referrerUid), receivedCount};
}

Task<InviteReferralResultDto> FakeInviteBackend::CreateReferralAsync(std::string referrerUid) {
    // Counted before the checks, so forced failures and signed-out calls count too.
    ++CreateReferralCallCount;
    if (ForceFailure) co_return {InviteReferralResult::Failed};
    const std::string caller = CallerUid();
    if (caller.empty()) co_return {InviteReferralResult::Unauthenticated};

    // Null tells the rule that the referrer is not registered. A registered one gets a default
    // state on first use, and the pointer outlives the insertion of the caller below because
    // std::map does not move its elements.
    auto* referrer = _profileByUid.contains(referrerUid) ? &_stateByUid[referrerUid] : nullptr;
    const auto verdict = ServerRules::CreateReferral(caller, _stateByUid[caller], referrerUid, referrer);
    if (verdict != ServerRules::Ok) co_return {ResultCodes::Invite.MapResult(verdict)};
    co_return {InviteReferralResult::Ok, _profileByUid.at(referrerUid)};
}

Task<std::optional<InviteStateDto>> FakeInviteBackend::ReadInviteStateAsync(std::string uid) {
    ++ReadInviteStateCallCount;
    if (ForceFailure) co_return std::nullopt;
    // A uid not seen before gets a default state, so the answer is a state and not none.
    const ServerRules::InviteState& state = _stateByUid[uid];
    co_return InviteStateDto{state.ReferrerUid, state.ReceivedCount};
}

}  // namespace qm
