#pragma once

#include <exception>
#include <string>

#include "core/Event.h"

/// Announces a write that the server refused, which is how a ban shows in the middle of a session.
namespace qm::FirestoreWriteDenialNotifier {

/// Gives what was being written: "save/backup", "publicProfiles" or "townScoreRank".
Event<const std::string&>& OnWritePermissionDenied();
void NotifyIfPermissionDenied(const std::string& context, const std::exception& error);

}  // namespace qm::FirestoreWriteDenialNotifier
