#pragma once

#include <string>

#include "core/async/Task.h"
#include "engine/scene/Component.h"

namespace qm {

/// Sends a friend request with no screen of its own, for a window that offers one in passing.
class IFriendRequestSender {
public:
    virtual ~IFriendRequestSender() = default;
    /// True once the two are friends or one has asked; a failure from the backend reaches the caller.
    virtual Task<bool> SendFriendRequestAsync(std::string targetUid) = 0;
};

/// The scene's friend-request sender while it is enabled. It checks neither the network nor the limits, shows
/// nothing and guards nothing: each call sends its own request.
class FriendRequestSenderAdapter final : public Component, public IFriendRequestSender {
public:
    Task<bool> SendFriendRequestAsync(std::string targetUid) override;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qm
