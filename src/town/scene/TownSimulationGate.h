#pragma once

/// While the town is covered, every system that works each frame skips its work. Only the suspend controller sets it.
namespace qm::TownSimulationGate {

bool IsSuspended();
void SetSuspended(bool isSuspended);

}  // namespace qm::TownSimulationGate
