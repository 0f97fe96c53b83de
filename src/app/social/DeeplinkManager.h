#pragma once

#include <string>

#include "core/Event.h"

/// Takes the links that open the game, holds the newest until the main window is on top, and then follows it.
namespace qm::DeeplinkManager {

/// An invitation that the player may accept has arrived, with the inviter's user id.
Event<const std::string&>& OnReferralOffered();

/// Runs at every boot. The link that started the process is taken only once.
void Initialize();
void Enqueue(const std::string& url);

}  // namespace qm::DeeplinkManager
