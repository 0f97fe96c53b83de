#pragma once

#include "core/time/DateTime.h"

/// The rules of the poop that neglected cats leave.
namespace qm::CatPoopLogic {

inline constexpr int GuideReshowAbsenceDays = 7;

/// How many poops the town should hold: never fewer than are saved, so that only cleaning lowers the count, and
/// never more from the cats at zero than `maxCount`. 0, logged, when the inputs are broken.
int ResolveTargetCount(int savedCount, int zeroHappinessCatCount, int maxCount);

/// Whether the player was away for long enough to have forgotten the guide. Only the calendar dates count.
inline bool ShouldReshowGuide(DateTime lastSessionLocal, DateTime todayLocal) {
    return todayLocal.Date() - lastSessionLocal.Date() >= TimeSpan::FromDays(GuideReshowAbsenceDays);
}

/// What every cat gains when poop is cleaned up.
inline int CleanupHappinessGain(int cleanedCount, int gainPerPoop) {
    return cleanedCount > 0 && gainPerPoop > 0 ? cleanedCount * gainPerPoop : 0;
}

/// 0, logged, for a broken grid.
float CellsToWorld(float cells, float cellSize);

/// A cat starts reacting inside the radius and calms down only beyond the radius and the margin.
inline bool IsEntering(float sqrDistanceToArea, float radiusWorld) {
    return sqrDistanceToArea <= radiusWorld * radiusWorld;
}
inline bool IsExiting(float sqrDistanceToArea, float radiusWorld, float exitMarginWorld) {
    const float outer = radiusWorld + (exitMarginWorld > 0 ? exitMarginWorld : 0);
    return sqrDistanceToArea > outer * outer;
}

}  // namespace qm::CatPoopLogic
