/*
 * Keeps one flag that systems poll; setting it notifies nobody, and repeated calls do not nest.
 */
#include "town/scene/TownSimulationGate.h"

#include "core/ProcessState.h"

namespace qm::TownSimulationGate {
namespace {

ProcessState<bool> isGateSet;

}  // namespace

bool IsSuspended() {
    return *isGateSet;
}

void SetSuspended(bool isSuspended) {
    *isGateSet = isSuspended;
}

}  // namespace qm::TownSimulationGate
