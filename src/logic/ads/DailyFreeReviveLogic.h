#pragma once

#include <string>

#include "core/time/DateTime.h"

namespace qm {

class PlayerSaveData;

/// Reviving is free without limit on the first levels, and once a day after them. `now` is the device's local time.
namespace DailyFreeReviveLogic {

std::string GetDateKey(DateTime now);
bool HasConsumedDailyFreeRevive(const PlayerSaveData& save, DateTime now);
bool CanUseFreeRevive(const PlayerSaveData& save, int level, DateTime now);
bool ShouldUseRewardedReviveButton(const PlayerSaveData& save, int level, DateTime now);
bool TryConsumeFreeRevive(PlayerSaveData& save, int level, DateTime now);

}  // namespace DailyFreeReviveLogic

}  // namespace qm
