#pragma once

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class RemoteSaveManager;

/// Puts the save sync's questions to the player and carries the answers back. Taking the server's copy restarts the
/// game, unless it is still starting.
namespace SaveConflictUxHandler {

/// Only the first call with a manager does anything.
void Wire(Handle<RemoteSaveManager> remoteSaveManager);
/// Whether the last choice between two saves was made and carried out; false at once if none was ever offered.
Task<bool> AwaitBranchResolutionAsync();

}  // namespace SaveConflictUxHandler
}  // namespace qm
