#pragma once

#include <atomic>

#include "core/Event.h"
#include "platform/Device.h"

namespace qm {

class INetwork {
public:
    virtual ~INetwork() = default;

    virtual bool IsOnline() const = 0;
};

/// Tells any thread, cheaply, whether the device was online when its owner last polled.
class PlatformNetworkMonitor final : public INetwork {
public:
    /// Raised by a poll that finds the device back online; no other change raises it.
    Event<> OnlineStateChanged;

    PlatformNetworkMonitor();

    bool IsOnline() const override { return GetNetworkType() != Reachability::NotReachable; }
    Reachability GetNetworkType() const { return _cachedReachability; }
    void PollNetworkState();

private:
    std::atomic<Reachability> _cachedReachability;
};

}  // namespace qm
