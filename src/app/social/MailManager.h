#pragma once

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class IAuthSession;

/// Keeps the mailbox's badge right for whoever is signed in.
namespace MailManager {

void Wire(Handle<IAuthSession> authManager);
/// Finishes the mail claims left over from an earlier run, then counts the unclaimed mail on the server, once for
/// each sign-in.
Task<> SyncSessionAsync();

}  // namespace MailManager
}  // namespace qm
