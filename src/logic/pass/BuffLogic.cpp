/*
 * Turns season pass buffs into adjusted amounts. Grant and Revoke change the active season's pass
 * record, mark the save dirty and then raise their event, while the Apply methods send a base
 * value through a calculation only if IsActive finds the buff in that record. With no such record,
 * grants are refused and base values come back unchanged.
 */
#include "logic/pass/BuffLogic.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/BuffData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/pass/SeasonPassLogic.h"

namespace qm {

QM_RULE_OBJECT(BuffLogic, Buff);

const BuffData* BuffLogic::GetBuffData(int index) const {
    return GameDataContainer::BuffsByIndex().Find(index);
}

bool BuffLogic::IsActive(int index) const {
    const BuffData* buff = GetBuffData(index);
    if (!buff || buff->SourceType != BuffSourceType::SeasonPass) return false;
    const auto pass = GameLogic::SeasonPass().GetActiveSeasonSaveData();
    return pass && pass->HasActiveBuff(index);
}

void BuffLogic::Grant(int index) {
    const BuffData* buff = GetBuffData(index);
    if (!buff) return Log::Warning("[BuffLogic] Grant skipped: buff index {} not found in data_buff.csv", index);
    if (buff->SourceType != BuffSourceType::SeasonPass) {
        return Log::Warning("[BuffLogic] Grant skipped: buff {} SourceType '{}' not handled.", index, buff->SourceType);
    }
    const auto pass = GameLogic::SeasonPass().GetActiveSeasonSaveData();
    if (!pass) return Log::Warning("[BuffLogic] Cannot grant buff {}: no active season save.", index);
    // A buff already held ends here without a warning, so a repeat grant raises no second event.
    if (pass->HasActiveBuff(index)) return;

    pass->GrantBuff(index);
    CurrentSave().MarkDirty();
    OnBuffGranted.Raise(index);
}

void BuffLogic::Revoke(int index) {
    if (!IsActive(index)) return;
    GameLogic::SeasonPass().GetActiveSeasonSaveData()->RevokeBuff(index);
    CurrentSave().MarkDirty();
    OnBuffRevoked.Raise(index);
}

int BuffLogic::ApplyLevelClearCoinBonus(int baseAmount) const {
    return Apply(BuffIds::LevelClearCoinBonus, baseAmount, CalculateLevelClearCoinBonus);
}

int BuffLogic::ApplyPeddlerResellBonus(int basePrice) const {
    return Apply(BuffIds::PeddlerResellBonus, basePrice, CalculatePeddlerResellBonus);
}

int BuffLogic::ApplyMoleUpgradeTimeReduction(int baseSeconds) const {
    return Apply(BuffIds::MoleUpgradeTimeReduction, baseSeconds, CalculateMoleUpgradeTimeReduction);
}

int BuffLogic::Apply(int index, int base, int (*calculate)(int, float)) const {
    // IsActive is true only when the row was found, so the row can be read here.
    return IsActive(index) ? calculate(base, GetBuffData(index)->Param0) : base;
}

int BuffLogic::CalculateLevelClearCoinBonus(int baseAmount, float extraCoin) {
    // The upper bound, 2 to the 31st, keeps the value within an int, and NaN fails both
    // comparisons and adds nothing.
    const bool isUsable = extraCoin > 0 && extraCoin < 0x1p31f;
    return isUsable ? SaturatingAdd(baseAmount, RoundHalfToEven(extraCoin)) : baseAmount;
}

int BuffLogic::CalculatePeddlerResellBonus(int basePrice, float bonusRate) {
    // Keeps a product that should be whole from falling just short of it.
    constexpr double Nudge = 0.000001;
    if (basePrice < 1) return basePrice;
    // A float holds 0.7 as slightly less, so a price of 10 gives 16.9999999, which the nudge lifts
    // past 17 before the floor. A negative rate counts as 0.
    return std::max(basePrice, FloorToInt((1.0 + std::max(0.f, bonusRate)) * basePrice + Nudge));
}

int BuffLogic::CalculateMoleUpgradeTimeReduction(int baseSeconds, float reductionRate) {
    if (baseSeconds < 1) return baseSeconds;
    const float factor = std::clamp(1 - std::max(0.f, reductionRate), 0.f, 1.f);
    // 100 seconds at a rate of 0.25 give 75. A full reduction still leaves 1 second, and the upper
    // bound stops float rounding of a large time from lengthening it.
    return std::clamp(RoundHalfAway(static_cast<float>(baseSeconds) * factor), 1, baseSeconds);
}

}  // namespace qm
