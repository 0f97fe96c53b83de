#pragma once

#include <string>

#include "core/Event.h"
#include "core/async/Task.h"

namespace qm {

struct PushMessage {
    std::string MessageId;
};

/// The hosted messaging service. Events are raised on the main thread.
class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;

    /// The device was given a new registration token.
    Event<const std::string&> OnTokenReceived;
    /// A message arrived while the game runs.
    Event<const PushMessage&> OnMessageReceived;

    /// Registers the device now if it has no token, without waiting to be asked for one.
    virtual void EnableTokenRegistration() = 0;
    virtual Task<std::string> GetTokenAsync() = 0;
    virtual Task<> SubscribeAsync(std::string topic) = 0;
    virtual Task<> UnsubscribeAsync(std::string topic) = 0;
};

}  // namespace qm
