#pragma once

#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// The rule that keeps the save's lifetime counters.
class AnalyticsCounterLogic final : public RuleObject {
public:
    void RecordRewardedAdWatched(PlayerSaveData& playerData) const;
};

}  // namespace qm
