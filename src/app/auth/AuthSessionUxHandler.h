#pragma once

#include "core/Handle.h"

namespace qm {

class AuthManager;

/// Tells the player when their session ends from outside, and restarts the game when the account manager asks.
namespace AuthSessionUxHandler {

/// A second call changes nothing.
void Wire(Handle<AuthManager> authManager);

}  // namespace AuthSessionUxHandler

}  // namespace qm
