#pragma once

#include <optional>
#include <string>

#include "backend/services/IAccountBanBackend.h"
#include "core/async/Task.h"
#include "logic/account/AccountBanLogic.h"

namespace qm {

/// Tells a banned player why. A severe ban only lets them quit; a standard one lets them write to support.
namespace AccountBanUxHandler {

/// Never ends. A second call shows nothing.
Task<> ShowBlockingAsync(AccountBanDto ban);
std::string BuildDescription(BanReasonCode reason, const std::string& serverMessage,
                             std::optional<DateTime> expiresAtUtc);

}  // namespace AccountBanUxHandler

}  // namespace qm
