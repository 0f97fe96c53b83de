#pragma once

#include "app/boot/steps/BootStep.h"

namespace qm {

// The steps that may keep the player out. One that does stays pending behind its notice.

/// Maintenance, then the lowest version allowed. When the gate cannot be read, it is open.
QM_BOOT_STEP(EvaluateBootGateTask, "EvaluateBootGate");
/// When the token says "banned", only a readable record can say otherwise.
QM_BOOT_STEP(EvaluateAccountBanTask, "EvaluateAccountBan");
QM_BOOT_STEP(VerifyServerTimeIntegrityTask, "VerifyServerTimeIntegrity");

}  // namespace qm
