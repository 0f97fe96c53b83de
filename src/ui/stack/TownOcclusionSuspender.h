#pragma once

namespace qm {

class ITownSuspend;

/// Rests the town while a window covers it. It never takes over, or ends, a suspension that somebody else made.
class TownOcclusionSuspender {
public:
    static constexpr int SuspendConfirmFrames = 2;

    void Tick(bool isWorldFullyOccluded);
    /// Forgets its suspension without resuming the town.
    void Reset() { *this = {}; }

private:
    void AcquireIfPossible(ITownSuspend& town);
    void ReleaseIfHeld(ITownSuspend& town);

    bool _isSuspendedBySelf = false;
    int _confirmedFrames = 0;
};

}  // namespace qm
