#pragma once

#include "core/async/Task.h"

namespace qm {

/// Fetches what only the server knows of the player's friends and invitations into their rules. A fetch that cannot be
/// made, or fails, changes nothing.
namespace SocialServerStateSync {

bool CanSync();
Task<> SyncFriendReceivedCountAsync();
Task<> SyncInviteStateAsync();

}  // namespace SocialServerStateSync

}  // namespace qm
