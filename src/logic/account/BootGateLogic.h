#pragma once

#include <string_view>

#include "core/Enum.h"

namespace qm {

QM_ENUM(BootGateDecision, Pass, Maintenance, ForceUpdate);

/// A version that cannot be read never forces an update.
struct ForceUpdateCheck {
    bool IsRequired = false;
    bool IsParseFailed = false;
};

/// Whether the game may open at all.
namespace BootGateLogic {

/// The bypass claim skips maintenance only, not the version check.
BootGateDecision Decide(bool isMaintenanceEnabled, bool hasBypassClaim, std::string_view appVersion,
                        std::string_view minVersion);
ForceUpdateCheck IsForceUpdateRequired(std::string_view appVersion, std::string_view minVersion);

}  // namespace BootGateLogic

}  // namespace qm
