#pragma once

#include "core/time/DateTime.h"

/// The rules of the poop that neglected cats leave.
namespace qm::CatPoopLogic {

inline constexpr int GuideReshowAbsenceDays = 7;

/// Whether the player was away for long enough to have forgotten the guide. Only the calendar dates count.
inline bool ShouldReshowGuide(DateTime lastSessionLocal, DateTime todayLocal) {
    return todayLocal.Date() - lastSessionLocal.Date() >= TimeSpan::FromDays(GuideReshowAbsenceDays);
}

/// What every cat gains when poop is cleaned up.
inline int CleanupHappinessGain(int cleanedCount, int gainPerPoop) {
    return cleanedCount > 0 && gainPerPoop > 0 ? cleanedCount * gainPerPoop : 0;
}

}  // namespace qm::CatPoopLogic
