/*
 * Adds one to the ad watch count in the save's analytics domain for each call, without checking
 * the caller's reasons.
 */
#include "analytics/wiring/AnalyticsCounterLogic.h"

#include "data/savedata/PlayerSaveData.h"

namespace qm {

QM_RULE_OBJECT(AnalyticsCounterLogic, AnalyticsCounter);

void AnalyticsCounterLogic::RecordRewardedAdWatched(PlayerSaveData& playerData) const {
    AnalyticsSaveDomain& counters = playerData.Analytics();
    counters.SetAdWatchCount(counters.AdWatchCount() + 1);
}

}  // namespace qm
