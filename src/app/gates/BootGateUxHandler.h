#pragma once

#include <string>

#include "core/async/Task.h"

namespace qm {

/// The notices that keep everybody, or everybody with an old version, out of the game. Neither ever ends.
namespace BootGateUxHandler {

/// Confirming quits.
Task<> ShowMaintenanceAsync(std::string serverMessage);
/// Confirming opens the store, and the notice comes back.
Task<> ShowForceUpdateAsync(std::string storeUrl);

}  // namespace BootGateUxHandler

}  // namespace qm
