#pragma once

#include <cstdint>
#include <functional>

#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// Which frames and nickname themes the player may wear. Those of the pass band are never owned: the paid pass lends
/// them.
class ProfileCosmeticLogic final : public RuleObject {
public:
    ProfileCosmeticLogic();
    explicit ProfileCosmeticLogic(std::function<bool()> isPaidPassActive)
        : _isPaidPassActive(std::move(isPaidPassActive)) {}

    bool IsPaidPassActive() const { return _isPaidPassActive(); }
    bool IsPassBand(GameItemType type, int index) const;
    bool IsFrameUsable(const PlayerSaveData& save, int index, std::int64_t nowEpochSeconds) const;
    bool IsNicknameThemeUsable(const PlayerSaveData& save, int index, std::int64_t nowEpochSeconds) const;
    /// Takes off what may no longer be worn. Tells whether anything was.
    bool PruneUnusableEquipped(PlayerSaveData& save, std::int64_t nowEpochSeconds) const;

private:
    std::function<bool()> _isPaidPassActive;
};

}  // namespace qm
