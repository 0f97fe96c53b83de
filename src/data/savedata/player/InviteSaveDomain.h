#pragma once

#include <algorithm>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// What the player has shared and claimed of the invitation rewards.
struct InviteSaveDomain final : SaveDomainBase {
    bool HasClaimedRefereeReward = false;
    bool HasSharedOnce = false;
    int MissionClaimedFlags = 0;  ///< Mission n is bit n - 1.

    InviteSaveDomain() : SaveDomainBase(SaveDomain::Invite) {}

    void Reset() {
        HasClaimedRefereeReward = HasSharedOnce = false;
        MissionClaimedFlags = 0;
        RaiseChanged();
    }

    void InitializeRuntimeState() override { MissionClaimedFlags = std::max(MissionClaimedFlags, 0); }
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
