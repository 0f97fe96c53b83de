/*
 * Both fetches work alike: they note the user id, ready the backend, ask it, and store the answer
 * only if that id is still signed in.
 */
#include "app/social/SocialServerStateSync.h"

#include "backend/services/BackendProviders.h"
#include "backend/services/IFriendBackend.h"
#include "backend/services/IInviteBackend.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {
namespace {

std::string SignedInUid() {
    const auto session = IAuthSession::Find();
    return session ? session->UserId() : "";
}

}  // namespace

bool SocialServerStateSync::CanSync() {
    return !SignedInUid().empty() && Ports::Get<IDevice>().IsOnline();
}

Task<> SocialServerStateSync::SyncFriendReceivedCountAsync() {
    // Read before the first await, so that the answer can be matched to the player it was asked
    // for.
    const std::string uid = SignedInUid();
    if (!CanSync() || !co_await FriendBackendProvider::Instance().InitializeAsync()) co_return;
    const int count = co_await FriendBackendProvider::Instance().CountReceivedRequestsAsync(uid);
    // A negative count is not stored, while zero is and replaces the old number.
    if (count >= 0 && uid == SignedInUid()) GameLogic::Friend().SetReceivedRequestCount(count);
}

Task<> SocialServerStateSync::SyncInviteStateAsync() {
    const std::string uid = SignedInUid();
    if (!CanSync() || !co_await InviteBackendProvider::Instance().InitializeAsync()) co_return;
    const auto state = co_await InviteBackendProvider::Instance().ReadInviteStateAsync(uid);
    if (state && uid == SignedInUid()) GameLogic::Invite().SetServerState({state->ReferrerUid, state->ReceivedCount});
}

}  // namespace qm
