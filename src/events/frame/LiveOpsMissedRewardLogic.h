#pragma once

#include <vector>

#include "core/time/DateTime.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

struct LiveOpsSaveRecord;

/// Rewards that the player earned in an event that is over and never collected. They wait until the event's next
/// period is synced.
class LiveOpsMissedRewardLogic final : public RuleObject {
public:
    /// The player took part, did not finish, and even the period's shop has closed.
    static bool IsEligibleForMissedRewards(const LiveOpsSaveRecord& liveOps, DateTime utcNow);

    std::vector<GameItem> GetMissedRewards(DateTime utcNow) const;
    bool HasMissedRewards(DateTime utcNow) const { return !GetMissedRewards(utcNow).empty(); }
    /// Grants them all and closes their records.
    void ClaimMissedRewards(DateTime utcNow);
};

}  // namespace qm
