/*
 * Sends a friend request through the backend and mirrors a fresh success into the local friend
 * data, registering itself as the scene's IFriendRequestSender while enabled. Ok is recorded
 * locally as Requested and AcceptedImmediately as Mutual, so the local relation follows the
 * server's answer.
 */
#include "ui/windows/friends/FriendRequestSender.h"

#include "backend/services/BackendProviders.h"
#include "backend/services/IFriendBackend.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/social/FriendLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {

QM_COMPONENT(FriendRequestSenderAdapter);

void FriendRequestSenderAdapter::OnEnable() {
    SceneServices::Register<IFriendRequestSender>(this);
}

void FriendRequestSenderAdapter::OnDisable() {
    SceneServices::Unregister<IFriendRequestSender>(this);
}

Task<bool> FriendRequestSenderAdapter::SendFriendRequestAsync(std::string targetUid) {
    if (targetUid.empty()) co_return false;
    IFriendBackend& backend = FriendBackendProvider::Instance();
    if (!co_await backend.InitializeAsync()) co_return false;
    const FriendActionResultDto answer = co_await backend.SendFriendRequestAsync(targetUid);
    switch (answer.Result) {
        case FriendActionResult::Ok:
            GameLogic::Friend().ApplyLocalEdgeChange(targetUid, FriendRelationState::Requested,
                                                     ServerTimeProvider::UtcNow());
            co_return true;
        case FriendActionResult::AcceptedImmediately:
            GameLogic::Friend().ApplyLocalEdgeChange(targetUid, FriendRelationState::Mutual,
                                                     ServerTimeProvider::UtcNow());
            co_return true;
        // The wanted relation already stands on the server, so this counts as success, but the
        // local friend data is left as it was.
        case FriendActionResult::AlreadyFriends:
        case FriendActionResult::AlreadyRequested: co_return true;
        // Any other answer, such as a full list or an unknown target, becomes a plain false
        // without its reason.
        default: co_return false;
    }
}

}  // namespace qm
