#pragma once

#include "core/Handle.h"

namespace qm {

class AuthManager;
class RemoteSaveManager;

/// Ties the save sync to the account: it resolves and backs up after a sign-in, backs up before a sign-out, and deletes
/// the backup with the account.
namespace RemoteSaveAuthBridge {

/// Only the first call with both managers does anything.
void Wire(Handle<AuthManager> auth, Handle<RemoteSaveManager> sync);

}  // namespace RemoteSaveAuthBridge
}  // namespace qm
