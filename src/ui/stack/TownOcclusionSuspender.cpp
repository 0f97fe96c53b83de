/*
 * Suspends the town once it has been covered for enough frames in a row, and resumes it on the
 * first uncovered frame if the suspension was made here.
 */
#include "ui/stack/TownOcclusionSuspender.h"

#include <utility>

#include "framework/core/SceneServices.h"
#include "ui/stack/ITownSuspend.h"

namespace qm {

void TownOcclusionSuspender::Tick(bool isWorldFullyOccluded) {
    const auto town = SceneServices::TryGet<ITownSuspend>();
    // Without a town the claim is dropped, or a later town would be resumed for a suspension it
    // never had.
    if (!town) return Reset();
    isWorldFullyOccluded ? AcquireIfPossible(*town) : ReleaseIfHeld(*town);
}

void TownOcclusionSuspender::AcquireIfPossible(ITownSuspend& town) {
    if (town.IsSuspended()) {
        _confirmedFrames = 0;
        return;
    }
    // The first covered frame counts 1 and waits; the second counts 2 and suspends.
    _isSuspendedBySelf = ++_confirmedFrames >= SuspendConfirmFrames;
    if (!_isSuspendedBySelf) return;
    _confirmedFrames = 0;
    town.Suspend();
}

void TownOcclusionSuspender::ReleaseIfHeld(ITownSuspend& town) {
    _confirmedFrames = 0;
    if (!std::exchange(_isSuspendedBySelf, false)) return;
    town.BeginResume();
    town.CompleteResume();
}

}  // namespace qm
