#pragma once

#include <string_view>

#include "core/Handle.h"

namespace qm {

class IAuthSession;

/// Connects the device to the messaging service: stores its token under the signed-in player, and has it listen to
/// the broadcasts in the player's language. What fails is tried again with the next token or sign-in.
namespace PushNotificationManager {

inline constexpr std::string_view GlobalTopicPrefix = "global-notice-";
/// Holds the token and the topic of the last subscription, on a line each.
inline constexpr std::string_view SubscribedTopicStateKey = "PushNotification.SubscribedTopic";

void Wire(Handle<IAuthSession> authManager);
/// Runs at every boot.
void Initialize();

}  // namespace PushNotificationManager
}  // namespace qm
