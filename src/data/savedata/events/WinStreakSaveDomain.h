#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// The running or the last win streak. Its times are local, in round-trip form.
struct WinStreakSaveDomain final : SaveDomainBase {
    bool IsActive = false;
    int CurrentStreak = 0;
    std::string StartedAtLocal;
    std::string EndedAtLocal;
    bool HasClaimedReward = false;
    std::vector<int> PendingAnimationQueue;  ///< Steps that the window has yet to show.

    WinStreakSaveDomain() : SaveDomainBase(SaveDomain::WinStreak) {}

    void Reset() {
        IsActive = HasClaimedReward = false;
        CurrentStreak = 0;
        StartedAtLocal.clear();
        EndedAtLocal.clear();
        PendingAnimationQueue.clear();
        RaiseChanged();
    }

    void InitializeRuntimeState() override { CurrentStreak = std::max(CurrentStreak, 0); }
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
