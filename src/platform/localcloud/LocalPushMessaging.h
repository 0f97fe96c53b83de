#pragma once

#include "platform/cloud/Document.h"
#include "platform/cloud/PushMessaging.h"

namespace qm {

/// Registers this device and its topics with the local cloud. Nothing sends it messages, but a test may raise one.
class LocalPushMessaging final : public IPushMessaging, public Shared {
public:
    LocalPushMessaging();

    /// Where the cloud keeps a device: one true field for each of its topics.
    static DocumentPath DevicePath(std::string_view token) { return {"pushDevices", token}; }

    void EnableTokenRegistration() override;
    Task<std::string> GetTokenAsync() override;
    Task<> SubscribeAsync(std::string topic) override { return SetSubscribedAsync(std::move(topic), true); }
    Task<> UnsubscribeAsync(std::string topic) override { return SetSubscribedAsync(std::move(topic), false); }

private:
    Task<> RegisterQuietlyAsync();
    Task<> SetSubscribedAsync(std::string topic, bool isSubscribed);

    std::string _token;
    bool _isRegistered = false;
};

}  // namespace qm
