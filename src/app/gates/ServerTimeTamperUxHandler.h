#pragma once

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class ServerClockManager;

/// Stops the game when the device's clock is found to be wrong, and restarts it when the trusted time is in doubt.
namespace ServerTimeTamperUxHandler {

/// A second call changes nothing.
void Wire(Handle<ServerClockManager> serverClockManager);
/// Until this, findings show nothing: they are the start-up's to act on.
void MarkBootGatePassed();
/// Confirming quits. Never ends.
Task<> ShowBlockingQuitNoticeAsync();

}  // namespace ServerTimeTamperUxHandler

}  // namespace qm
