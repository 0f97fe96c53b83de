#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/services/IAccountBanBackend.h"
#include "core/async/Task.h"

namespace qm {

/// Knows whether the account was found banned in this process, and looks into it when the cloud refuses a write.
namespace AccountBanSession {

using UserIdProvider = std::function<std::string()>;

/// Once true it stays so, through restarts too.
bool IsBanned();
void MarkBanned();
/// Throws when the record cannot be read within a few seconds.
Task<std::optional<AccountBanDto>> ReadRecordAsync(std::string uid);

/// Only the first call counts.
void WireBackupDenialWatch(UserIdProvider userIdProvider);
/// An active ban restarts the game, whose start-up then decides. One denial is examined at a time.
Task<> HandleWriteDenialAsync(std::string context, UserIdProvider userIdProvider);

}  // namespace AccountBanSession

}  // namespace qm
