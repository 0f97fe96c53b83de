/*
 * Checks maintenance before the version, so a player without the bypass gets Maintenance even when
 * the app is also too old.
 */
#include "logic/account/BootGateLogic.h"

#include "logic/account/SemVer.h"

namespace qm {

BootGateDecision BootGateLogic::Decide(bool isMaintenanceEnabled, bool hasBypassClaim, std::string_view appVersion,
                                       std::string_view minVersion) {
    if (isMaintenanceEnabled && !hasBypassClaim) return BootGateDecision::Maintenance;
    const bool isTooOld = IsForceUpdateRequired(appVersion, minVersion).IsRequired;
    return isTooOld ? BootGateDecision::ForceUpdate : BootGateDecision::Pass;
}

ForceUpdateCheck BootGateLogic::IsForceUpdateRequired(std::string_view appVersion, std::string_view minVersion) {
    const auto installed = SemVer::TryParse(appVersion);
    const auto minimum = SemVer::TryParse(minVersion);
    // One unreadable side is enough to end the comparison. Decide looks at IsRequired alone, so
    // the outcome there is Pass.
    if (!installed || !minimum) return {.IsParseFailed = true};
    return {.IsRequired = *installed < *minimum};
}

}  // namespace qm
