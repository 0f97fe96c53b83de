/*
 * Keeps the tickets and ad watches of each play action in the current save, and tells from them
 * how an action can be entered. Initialize ties it to three events: the daily reset refills
 * tickets and clears ad watches, a change of the save gives first tickets to newly unlocked
 * actions, and the extra-ticket buff triggers a refill. Without a current save, counts read as 0
 * and changes do nothing.
 */
#include "town/rules/cats/CatPlayActionLogic.h"

#include <algorithm>
#include <cmath>

#include "app/notifications/LocalNotificationManager.h"
#include "app/time/TimeManager.h"
#include "core/Math.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/BuffData.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "logic/pass/BuffLogic.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"

namespace qm {
namespace {

OrderedMap<int, int>& TicketsOf(PlayerSaveData& save) {
    return save.CatPlayAction().CatPlayActionItemDict();
}

OrderedMap<int, int>& AdWatchesOf(PlayerSaveData& save) {
    return save.CatPlayAction().CatPlayActionAdWatchCountDict();
}

void RescheduleNotifications() {
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RegisterLocalNotifications();
}

// Replaces the count and does not add to it. The notification is recalculated after the write, so
// that it can see the new count.
void SetTicketCount(int actionId, int count) {
    auto* save = FindCurrentSave();
    if (!save) return;
    TicketsOf(*save).Set(actionId, count);
    save->MarkDirty();
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RecalculatePlayCatNotification();
}

}  // namespace

void CatPlayActionLogic::Initialize() {
    TimeManager::OnDailyReset().Subscribe(this, &CatPlayActionLogic::HandleDailyReset);
    if (auto* notifier = SaveDataController::Notifier())
        notifier->OnChanged.Subscribe(this, &CatPlayActionLogic::GrantTicketsForNewlyUnlockedActions);
    GameLogic::Buff().OnBuffGranted.Subscribe(this, &CatPlayActionLogic::HandleBuffGranted);
}

bool CatPlayActionLogic::IsActionUnlocked(const CatPlayActionData& action) const {
    const auto* save = FindCurrentSave();
    // An action without a required level is still locked while there is no save.
    return save && (action.RequiredLevel <= 0 || save->Level() >= action.RequiredLevel);
}

bool CatPlayActionLogic::IsActionUnlocked(int actionId) const {
    const auto* action = GameDataContainer::CatPlayActionsByIndex().Find(actionId);
    return action && IsActionUnlocked(*action);
}

std::optional<int> CatPlayActionLogic::ResolveUnlockGuideLevel(const CatPlayActionData& action) const {
    if (action.RequiredLevel <= 0) return std::nullopt;
    // Names the level before the required one, but never below 1: a requirement of 5 gives 4, and
    // 1 gives 1.
    return std::max(1, action.RequiredLevel - 1);
}

CatPlayActionEntryState CatPlayActionLogic::ResolveEntryState(int actionId) const {
    if (!IsActionUnlocked(actionId)) return CatPlayActionEntryState::Locked;
    // Tickets come before ads, so an ad is offered only when no ticket is left.
    if (GetTicketCount(actionId) > 0) return CatPlayActionEntryState::Ticket;
    return CanWatchAd(actionId) ? CatPlayActionEntryState::Ad : CatPlayActionEntryState::Exhausted;
}

int CatPlayActionLogic::GetTicketCount(int actionId) const {
    auto* save = FindCurrentSave();
    // A missing entry and a negative saved count both read as 0.
    return save ? std::max(0, TicketsOf(*save).GetOr(actionId, 0)) : 0;
}

int CatPlayActionLogic::ResolveDailyTicketTarget() {
    const BuffLogic& buffs = GameLogic::Buff();
    if (!buffs.IsActive(BuffIds::CatPlayActionDailyExtra)) return DailyTicketCount;
    const auto* buff = buffs.GetBuffData(BuffIds::CatPlayActionDailyExtra);
    // An infinite or not-a-number parameter must not reach the rounding to int, so it counts as no
    // extra.
    if (!buff || !std::isfinite(buff->Param0)) return DailyTicketCount;
    // A parameter of 2 raises the target by two, and a negative one does not lower it.
    return SaturatingAdd(DailyTicketCount, std::max(0, RoundHalfToEven(buff->Param0)));
}

void CatPlayActionLogic::GrantUnlockTickets(int actionId) {
    // Only raises the count to the plain daily number, leaving out the buff and keeping any
    // surplus.
    if (GetTicketCount(actionId) < DailyTicketCount) SetTicketCount(actionId, DailyTicketCount);
}

void CatPlayActionLogic::GrantAdEntryTicket(int actionId) {
    // Adds the ticket alone. The watch is counted separately, by ConsumeAdWatch.
    SetTicketCount(actionId, SaturatingAdd(GetTicketCount(actionId), 1));
}

int CatPlayActionLogic::GetAdWatchCount(int actionId) const {
    auto* save = FindCurrentSave();
    return save ? std::max(0, AdWatchesOf(*save).GetOr(actionId, 0)) : 0;
}

int CatPlayActionLogic::GetRemainingAdWatchCount(int actionId) const {
    return std::max(0, DailyAdWatchMaxCount - GetAdWatchCount(actionId));
}

void CatPlayActionLogic::ConsumeAdWatch(int actionId) {
    auto* save = FindCurrentSave();
    if (!save) return;
    AdWatchesOf(*save).Set(actionId, SaturatingAdd(GetAdWatchCount(actionId), 1));
    save->MarkDirty();
}

void CatPlayActionLogic::HandleDailyReset() {
    RefillTicketsForUnlockedActions();
    if (auto* save = FindCurrentSave(); save && !AdWatchesOf(*save).empty()) {
        AdWatchesOf(*save).clear();
        save->MarkDirty();
    }
    // Comes last, so that notifications are registered from the refilled counts.
    RescheduleNotifications();
}

void CatPlayActionLogic::HandleBuffGranted(int buffIndex) {
    if (buffIndex == BuffIds::CatPlayActionDailyExtra) RefillTicketsForUnlockedActions();
}

void CatPlayActionLogic::GrantTicketsForNewlyUnlockedActions() {
    auto* save = FindCurrentSave();
    if (!save) return;
    bool isAnyGranted = false;
    // The save is not marked dirty: this runs inside the announcement of a change, and is written along with it.
    for (const auto& [actionId, action] : GameDataContainer::CatPlayActionsByIndex()) {
        // The unlock test must come first, because TryAdd writes. It adds only where there is no
        // entry, so an entry of 0 shows that the first tickets were given and spent, and removing
        // such entries would grant them again.
        if (!IsActionUnlocked(action) || !TicketsOf(*save).TryAdd(actionId, DailyTicketCount)) continue;
        CatPlayActionRedDotService::MarkActionUnread(actionId);
        isAnyGranted = true;
    }
    if (isAnyGranted) RescheduleNotifications();
}

void CatPlayActionLogic::RefillTicketsForUnlockedActions() {
    auto* save = FindCurrentSave();
    if (!save) return;
    const int target = ResolveDailyTicketTarget();
    bool isAnyRefilled = false;
    for (const auto& [actionId, action] : GameDataContainer::CatPlayActionsByIndex()) {
        // A top-up, not an addition: with a target of 3, a count of 1 becomes 3 and a count of 5
        // stays.
        if (!IsActionUnlocked(action) || GetTicketCount(actionId) >= target) continue;
        // Written directly and not through SetTicketCount, so the save is marked and the red dots
        // are synced once after the loop.
        TicketsOf(*save).Set(actionId, target);
        isAnyRefilled = true;
    }
    if (!isAnyRefilled) return;
    save->MarkDirty();
    CatPlayActionRedDotService::SyncFromTicketState();
}

float CatPlayActionUtils::CalculateRemainingCooldownSeconds(int totalCooldownSeconds,
                                                            std::string_view lastPlayedAtUtc) {
    const auto lastPlayedAt = DateTime::TryParse(lastPlayedAtUtc);
    // A time that cannot be read, as for an action never played, means no cooldown.
    if (totalCooldownSeconds < 1 || !lastPlayedAt) return 0;
    const double elapsed = (Clock::UtcNow() - lastPlayedAt->ToUniversalTime()).TotalSeconds();
    // A cooldown of 60 s begun 45 s ago leaves 15, and one that has run out gives 0.
    return static_cast<float>(std::max(0.0, totalCooldownSeconds - elapsed));
}

}  // namespace qm
