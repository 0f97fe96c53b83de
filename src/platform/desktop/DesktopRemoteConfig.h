#pragma once

#include <functional>

#include "platform/RemoteConfig.h"

namespace qm {

/// Keeps the fetched and the active values between runs.
class DesktopRemoteConfig final : public IRemoteConfig, public Shared {
public:
    DesktopRemoteConfig();

    static DesktopRemoteConfig& Current();

    Task<> SetDefaultsAsync(JsonObject defaults) override;
    Task<> FetchAsync(TimeSpan cacheExpiration) override;
    FetchInfo Info() const override { return _info; }
    Task<bool> ActivateAsync() override;
    std::string GetString(std::string_view key) const override;

    /// Gives the values that the local cloud holds; it is only asked while the device is online.
    std::function<Task<JsonObject>()> Server;

private:
    void Store() const;

    JsonObject _defaults;
    JsonObject _fetched;
    JsonObject _active;
    FetchInfo _info;
};

}  // namespace qm
