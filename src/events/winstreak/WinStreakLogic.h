#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/time/TimeSpan.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct WinStreakSaveDomain;

/// `Idle` while the town has no pond. It is never stored.
QM_ENUM(WinStreakState, Idle, Ready, Active, Cooldown);

/// The pond's challenge: seven levels in a row within a day of the device's clock, then a day's rest.
class WinStreakLogic final : public RuleObject {
public:
    static constexpr int RequiredWinCount = 7;
    static constexpr int DurationMinutes = 1440;
    static constexpr int CooldownMinutes = 1440;
    static constexpr int CoinReward = 30;
    static constexpr int GemReward = 10;
    /// The step in the animation queue that stands for a loss; any other is the streak that was reached.
    static constexpr int FailedStep = 0;

    /// What seven wins pay: the coins, then the gems.
    static std::array<GameItem, 2> RewardItems();
    /// Both items as the interface writes them, with this between them.
    static std::string RewardText(std::string_view separator);

    WinStreakState GetState(const PlayerSaveData& save) const;
    bool IsCompleted(const PlayerSaveData& save) const;
    TimeSpan GetActiveRemainingTime(const PlayerSaveData& save) const;
    static bool IsExpired(const WinStreakSaveDomain& streak);
    static bool IsCooldownComplete(const WinStreakSaveDomain& streak);
    static bool HasAnyOwnedRegionPresetTile(const PlayerSaveData& save);

    bool TryStart(PlayerSaveData& save);
    /// Counts a cleared level. The seventh ends the challenge; its reward waits for `TryClaimReward`.
    bool TryIncrementStreak(PlayerSaveData& save);
    /// Counts a lost level.
    void ResetStreak(PlayerSaveData& save);
    /// True when it ended a challenge whose time had run out.
    bool CheckAndExpire(PlayerSaveData& save);
    void EndEvent(PlayerSaveData& save);
    bool TryClaimReward(PlayerSaveData& save);
    /// Takes the steps that the player has not been shown yet, oldest first.
    std::vector<int> ConsumeAnimationQueue(PlayerSaveData& save);
};

}  // namespace qm
