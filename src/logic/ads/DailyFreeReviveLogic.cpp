/*
 * Decides whether a revive is free by comparing the date key stored in the save with the key of
 * the given time, so a new calendar day frees it again without a reset.
 */
#include "logic/ads/DailyFreeReviveLogic.h"

#include "data/savedata/PlayerSaveData.h"
#include "logic/GameConstants.h"

namespace qm {

std::string DailyFreeReviveLogic::GetDateKey(DateTime now) {
    return now.Format("yyyyMMdd");
}

bool DailyFreeReviveLogic::HasConsumedDailyFreeRevive(const PlayerSaveData& save, DateTime now) {
    return save.Meta().DailyFreeReviveLastUsedDate() == GetDateKey(now);
}

bool DailyFreeReviveLogic::CanUseFreeRevive(const PlayerSaveData& save, int level, DateTime now) {
    return level <= GameConstants::ReviveFreeButtonMaxLevel || !HasConsumedDailyFreeRevive(save, now);
}

bool DailyFreeReviveLogic::ShouldUseRewardedReviveButton(const PlayerSaveData& save, int level, DateTime now) {
    return !CanUseFreeRevive(save, level, now);
}

bool DailyFreeReviveLogic::TryConsumeFreeRevive(PlayerSaveData& save, int level, DateTime now) {
    if (!CanUseFreeRevive(save, level, now)) return false;
    // Revives at or below the level limit leave the date alone, so they don't use up the day's
    // free one.
    if (level > GameConstants::ReviveFreeButtonMaxLevel) save.Meta().SetDailyFreeReviveLastUsedDate(GetDateKey(now));
    return true;
}

}  // namespace qm
