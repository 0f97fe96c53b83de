/*
 * Keeps a coin balance in the save that grows with coin grants up to the target of the current
 * stage, and pays it out on purchase. The saved stage and balance are clamped whenever they are
 * read, so the rest of the code works with values in range even if the tables have changed.
 * Accumulate fills the balance; OnStagePurchased grants it, may advance the stage and empties it.
 */
#include "logic/offers/PiggybankLogic.h"

#include <algorithm>
#include <cstdint>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/PiggybankData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {

QM_RULE_OBJECT(PiggybankLogic, Piggybank);

bool PiggybankLogic::IsUnlocked() const {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Piggybank);
}

int PiggybankLogic::GetMaxStage() const {
    // An empty table still counts as one stage, because std::clamp needs an upper bound no lower
    // than MinStage.
    return std::max(static_cast<int>(GameDataContainer::PiggybankStagesByStage().size()), MinStage);
}

int PiggybankLogic::ClampStage(int stage) const {
    return std::clamp(stage, MinStage, GetMaxStage());
}

std::optional<int> PiggybankLogic::TryGetStageByShopIndex(int shopIndex) const {
    for (const auto& [stage, row] : GameDataContainer::PiggybankStagesByStage()) {
        if (shopIndex > 0 && row.ShopIndex == shopIndex) return stage;
    }
    return std::nullopt;
}

int PiggybankLogic::GetCurrentStage(const PlayerSaveData& save) const {
    return ClampStage(save.Piggybank().CurrentStage);
}

const PiggybankStageData* PiggybankLogic::GetStageData(const PlayerSaveData& save) const {
    return GameDataContainer::PiggybankStagesByStage().Find(GetCurrentStage(save));
}

PiggybankStageData PiggybankLogic::StageOrEmpty(const PlayerSaveData& save) const {
    // A missing row is replaced by a default one, so the getters built on this need no null check.
    const PiggybankStageData* stage = GetStageData(save);
    return stage ? *stage : PiggybankStageData{};
}

int PiggybankLogic::GetTarget(const PlayerSaveData& save) const {
    return StageOrEmpty(save).Target;
}

int PiggybankLogic::GetStageMultiplier(const PlayerSaveData& save) const {
    return StageOrEmpty(save).Multiplier;
}

int PiggybankLogic::GetThreshold(const PlayerSaveData& save) const {
    const PiggybankStageData stage = StageOrEmpty(save);
    // In single precision, where a tenth of 1,000 is 100 and not a hair more.
    const float share = stage.ThresholdRatio * static_cast<float>(stage.Target);
    return CeilToInt(share);
}

int PiggybankLogic::GetStageShopIndex(const PlayerSaveData& save) const {
    return StageOrEmpty(save).ShopIndex;
}

int PiggybankLogic::GetAccumulated(const PlayerSaveData& save) const {
    // With a target of 1,000, a saved 1,200 reads as 1,000 and a saved -5 as 0.
    return std::max(std::min(save.Piggybank().AccumulatedCoin, GetTarget(save)), 0);
}

PiggybankState PiggybankLogic::GetState(const PlayerSaveData& save) const {
    if (!IsUnlocked()) return PiggybankState::Locked;
    return GetAccumulated(save) >= GetThreshold(save) ? PiggybankState::Purchasable : PiggybankState::Accumulating;
}

void PiggybankLogic::Accumulate(PlayerSaveData& save, int coinAmount, GameItemSource source) {
    // The payout is itself a grant of coins, made before the balance is emptied; it must not feed
    // the bank it came from.
    if (source == GameItemSource::PiggybankPayout || coinAmount <= 0 || !IsUnlocked()) return;
    // Widened before multiplying: 2,000,000,000 coins at a multiplier of 3 would overflow an int.
    // With a target of 1,000, 950 held and 30 coins at a multiplier of 2, 60 are offered and 50
    // fit.
    const std::int64_t offered = std::int64_t{coinAmount} * std::max(GetStageMultiplier(save), 1);
    const int held = GetAccumulated(save);
    const auto gain = static_cast<int>(std::min<std::int64_t>(offered, GetTarget(save) - held));
    if (gain <= 0) return;

    // Built on the clamped amount, and stored before the events so that listeners read the new
    // balance.
    save.Piggybank().AccumulatedCoin = held + gain;
    save.MarkDirty();
    OnChanged.Raise();
    OnAccumulatedGain.Raise(gain);
}

void PiggybankLogic::OnStagePurchased(PlayerSaveData& save, int stageIndex) {
    const int current = GetCurrentStage(save);
    if (stageIndex != current) {
        Log::Warning(
            "[PiggybankLogic] Stage mismatch on purchase. sku={}, current={}. 승급을 건너뜁니다(중복 지급 의심).",
            stageIndex, current);
    }
    // Paid out before the stage moves or the balance is cleared, because GetAccumulated depends on
    // both: the stage sets the cap.
    if (const int amount = GetAccumulated(save); amount > 0) {
        GameLogic::Reward().EarnGameItem(save, {GameItemType::Coin, amount}, GameItemSource::PiggybankPayout);
    }
    if (stageIndex == current && current < GetMaxStage()) save.Piggybank().CurrentStage = current + 1;
    save.Piggybank().AccumulatedCoin = 0;
    save.MarkDirty();
    OnChanged.Raise();
}

}  // namespace qm
