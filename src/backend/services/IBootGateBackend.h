#pragma once

#include <optional>
#include <string>

#include "core/async/Task.h"

namespace qm {

struct BootGatePlatformConfigDto {
    std::string MinVersion;
    std::string StoreUrl;
    bool IsMaintenanceEnabled = false;
    std::string MaintenanceMessage;
};

struct BootGateConfigDto {
    std::optional<BootGatePlatformConfigDto> Ios;
    std::optional<BootGatePlatformConfigDto> Android;
};

class IBootGateBackend {
public:
    virtual ~IBootGateBackend() = default;

    /// None, which lets the player in, when the gate is missing, malformed or out of reach.
    virtual Task<std::optional<BootGateConfigDto>> ReadAsync() = 0;
};

}  // namespace qm
