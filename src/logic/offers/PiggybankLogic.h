#pragma once

#include <optional>

#include "core/Enum.h"
#include "core/Event.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct PiggybankStageData;

QM_ENUM(PiggybankState, Locked, Accumulating, Purchasable);

/// Fills up beside the coins that the player earns. Once it is full enough it can be bought, which pays it out and
/// brings a bigger one; the last stage repeats.
class PiggybankLogic final : public RuleObject {
public:
    static constexpr int MinStage = 1;

    Event<> OnChanged;
    Event<int> OnAccumulatedGain;

    bool IsUnlocked() const;
    int GetMaxStage() const;
    int ClampStage(int stage) const;
    std::optional<int> TryGetStageByShopIndex(int shopIndex) const;

    int GetCurrentStage(const PlayerSaveData& save) const;
    const PiggybankStageData* GetStageData(const PlayerSaveData& save) const;
    int GetTarget(const PlayerSaveData& save) const;
    int GetStageMultiplier(const PlayerSaveData& save) const;
    int GetThreshold(const PlayerSaveData& save) const;
    int GetStageShopIndex(const PlayerSaveData& save) const;
    int GetAccumulated(const PlayerSaveData& save) const;
    PiggybankState GetState(const PlayerSaveData& save) const;
    bool IsPurchasable(const PlayerSaveData& save) const { return GetState(save) == PiggybankState::Purchasable; }

    /// For every grant of coins.
    void Accumulate(PlayerSaveData& save, int coinAmount, GameItemSource source);
    /// A purchase of another stage than the current one still pays out, but does not advance.
    void OnStagePurchased(PlayerSaveData& save, int stageIndex);

private:
    PiggybankStageData StageOrEmpty(const PlayerSaveData& save) const;
};

}  // namespace qm
