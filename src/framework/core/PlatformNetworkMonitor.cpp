/*
 * Samples the device's reachability at construction and at each poll, and raises the event only
 * when a poll turns offline into online.
 */
#include "framework/core/PlatformNetworkMonitor.h"

#include "platform/Ports.h"

namespace qm {

PlatformNetworkMonitor::PlatformNetworkMonitor() : _cachedReachability(Ports::Get<IDevice>().InternetReachability()) {}

void PlatformNetworkMonitor::PollNetworkState() {
    const bool wasOnline = IsOnline();
    _cachedReachability = Ports::Get<IDevice>().InternetReachability();
    if (!wasOnline && IsOnline()) OnlineStateChanged.Raise();
}

}  // namespace qm
