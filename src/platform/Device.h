#pragma once

#include <string>
#include <string_view>

#include "core/Enum.h"

namespace qm {

/// Facts about this build of the game.
namespace BuildInfo {
inline constexpr std::string_view ProductName = "Quiltmoor";
inline constexpr std::string_view Version = QUILTMOOR_VERSION;
inline constexpr bool IsDevelopment = QUILTMOOR_DEVELOPMENT;
}  // namespace BuildInfo

QM_ENUM(Reachability, NotReachable, MobileData, LocalNetwork);

/// What does not change while the game runs.
struct DeviceInfo {
    std::string UniqueId;
    std::string Model;
    std::string Platform;
    /// Names the API level as "API-35".
    std::string OperatingSystem;
    int SystemMemoryMb = 0;
    int ProcessorCount = 0;
};

/// The phone that the game runs on. Any thread may ask.
class IDevice {
public:
    virtual ~IDevice() = default;

    virtual const DeviceInfo& Info() const = 0;
    virtual Reachability InternetReachability() const = 0;

    bool IsOnline() const { return InternetReachability() != Reachability::NotReachable; }
};

}  // namespace qm
