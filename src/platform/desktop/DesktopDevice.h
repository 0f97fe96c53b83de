#pragma once

#include <atomic>

#include "platform/Device.h"

namespace qm {

/// This computer, presenting itself as an Android phone. Each data folder is a device of its own. The hosted services
/// are local here, so it is online until `SetReachability` says otherwise.
class DesktopDevice final : public IDevice {
public:
    DesktopDevice();

    static DesktopDevice& Current();

    const DeviceInfo& Info() const override { return Facts; }
    Reachability InternetReachability() const override { return _reachability; }
    void SetReachability(Reachability reachability) { _reachability = reachability; }

    /// Off screen these are the same on every computer, so that recorded play is too.
    DeviceInfo Facts;

private:
    std::atomic<Reachability> _reachability = Reachability::LocalNetwork;
};

}  // namespace qm
