#pragma once

#include <optional>
#include <string_view>

#include "core/Enum.h"
#include "core/Handle.h"

namespace qm {

struct CatPlayActionData;

/// What it takes to play with a toy just now.
QM_ENUM(CatPlayActionEntryState, Locked, Ticket, Ad, Exhausted);

/// The tickets for playing with the cats: a few a day for each toy, and a few more for watching ads. The puzzle screen
/// spends them as items. Reached through `GameplayLogic::CatPlayAction()`.
class CatPlayActionLogic final : public Tracked {
public:
    static constexpr int DailyTicketCount = 2;
    static constexpr int DailyAdWatchMaxCount = 2;
    /// How long a cat stays in its play pose after the game.
    static constexpr float ExitCatPlayActionDelaySeconds = 3;

    /// Follows the save, the buffs and the turn of the day, for as long as the object lasts.
    void Initialize();

    bool IsActionUnlocked(const CatPlayActionData& action) const;
    bool IsActionUnlocked(int actionId) const;
    /// The level to clear before the toy opens, which its locked entry names; none for a toy open from the start.
    std::optional<int> ResolveUnlockGuideLevel(const CatPlayActionData& action) const;
    CatPlayActionEntryState ResolveEntryState(int actionId) const;

    int GetTicketCount(int actionId) const;
    /// What each toy's tickets are topped up to every day.
    static int ResolveDailyTicketTarget();
    void GrantUnlockTickets(int actionId);
    void GrantAdEntryTicket(int actionId);

    int GetAdWatchCount(int actionId) const;
    int GetRemainingAdWatchCount(int actionId) const;
    bool CanWatchAd(int actionId) const { return GetRemainingAdWatchCount(actionId) > 0; }
    void ConsumeAdWatch(int actionId);

private:
    void HandleDailyReset();
    void HandleBuffGranted(int buffIndex);
    void GrantTicketsForNewlyUnlockedActions();
    void RefillTicketsForUnlockedActions();
};

namespace CatPlayActionUtils {
/// 0 when the time of the last play cannot be read.
float CalculateRemainingCooldownSeconds(int totalCooldownSeconds, std::string_view lastPlayedAtUtc);
}  // namespace CatPlayActionUtils

}  // namespace qm
