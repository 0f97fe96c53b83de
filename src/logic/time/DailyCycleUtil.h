#pragma once

#include <string>

#include "core/time/DateTime.h"

namespace qm {

/// The day of the events' daily bonuses, which turns at midnight in Korea for every player.
namespace DailyCycleUtil {

inline constexpr int KstOffsetHours = 9;

inline std::string GetCycleKey(DateTime utc) {
    return utc.AddHours(KstOffsetHours).Format("yyyy-MM-dd");
}

inline DateTime GetNextResetUtc(DateTime utc) {
    return utc.AddHours(KstOffsetHours).Date().AddDays(1).AddHours(-KstOffsetHours);
}

}  // namespace DailyCycleUtil

}  // namespace qm
