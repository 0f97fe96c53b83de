/*
 * Keeps the rules of a timed win streak on the player's save. The state is not stored but worked
 * out on each query from the active flag and the start and end stamps. A start needs `Ready`; each
 * win then raises the count and queues a step to be shown, and reaching the goal, losing or
 * running out of time all close the challenge through `EndEvent`. The reward is claimed in a
 * separate call, and a loss clears the count only when the queue is consumed.
 */
#include "events/winstreak/WinStreakLogic.h"

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

/// What is left of a span that began at `stamp`; nothing when the stamp is empty or cannot be read.
TimeSpan Remaining(const std::string& stamp, int minutes) {
    const auto start = DateTime::TryParse(stamp);
    // The floor at zero makes "run out" a single value to compare with: 1500 minutes into a span
    // of 1440 gives zero, not -60. A save with no end stamp therefore has no cooldown left.
    return start ? std::max(TimeSpan::FromMinutes(minutes) - (Clock::Now() - *start), TimeSpan()) : TimeSpan();
}

}  // namespace

QM_RULE_OBJECT(WinStreakLogic, WinStreak);

std::array<GameItem, 2> WinStreakLogic::RewardItems() {
    return {GameItem(GameItemType::Coin, CoinReward), GameItem(GameItemType::Gem, GemReward)};
}

std::string WinStreakLogic::RewardText(std::string_view separator) {
    const auto [coins, gems] = RewardItems();
    return fmt::format("{}{}{}", coins.ToString(), separator, gems.ToString());
}

WinStreakState WinStreakLogic::GetState(const PlayerSaveData& save) const {
    // Tested before the flag, so a save without such a tile reads as `Idle` even while a challenge
    // is marked active.
    if (!HasAnyOwnedRegionPresetTile(save)) return WinStreakState::Idle;
    const WinStreakSaveDomain& streak = save.WinStreak();
    // An overdue challenge already reads as `Cooldown` here, before `CheckAndExpire` has written
    // its end to the save.
    if (streak.IsActive) return IsExpired(streak) ? WinStreakState::Cooldown : WinStreakState::Active;
    return IsCooldownComplete(streak) ? WinStreakState::Ready : WinStreakState::Cooldown;
}

bool WinStreakLogic::IsCompleted(const PlayerSaveData& save) const {
    // `EndEvent` leaves the count alone, so this stays true after the seventh win has closed the
    // challenge, and the reward can still be claimed.
    return save.WinStreak().CurrentStreak >= RequiredWinCount;
}

TimeSpan WinStreakLogic::GetActiveRemainingTime(const PlayerSaveData& save) const {
    return save.WinStreak().IsActive ? Remaining(save.WinStreak().StartedAtLocal, DurationMinutes) : TimeSpan();
}

bool WinStreakLogic::IsExpired(const WinStreakSaveDomain& streak) {
    return Remaining(streak.StartedAtLocal, DurationMinutes) == TimeSpan();
}

bool WinStreakLogic::IsCooldownComplete(const WinStreakSaveDomain& streak) {
    return Remaining(streak.EndedAtLocal, CooldownMinutes) == TimeSpan();
}

bool WinStreakLogic::HasAnyOwnedRegionPresetTile(const PlayerSaveData& save) {
    return std::ranges::any_of(save.PlacedTiles(), [](const auto& placement) {
        return GameDataContainer::TryGetPresetTileRegionId(placement->TileObjectId).has_value();
    });
}

bool WinStreakLogic::TryStart(PlayerSaveData& save) {
    if (const WinStreakState state = GetState(save); state != WinStreakState::Ready) {
        Log::Warning("[WinStreakLogic] Cannot start. Current state: {0}", state);
        return false;
    }
    WinStreakSaveDomain& streak = save.WinStreak();
    // Comes before the flag and the stamp, so that clearing the old record cannot wipe the new
    // values.
    streak.Reset();
    streak.IsActive = true;
    streak.StartedAtLocal = Clock::Now().ToRoundTrip();
    save.MarkDirty();
    GameLogic::WeeklyScore().AddWeeklyScore(save, WeeklyScoreKind::WinStreakEnter, ServerTimeProvider::UtcNow());
    Analytics::Track(AnalyticsEvents::WinstreakStart(RequiredWinCount, save.Level()));
    return true;
}

bool WinStreakLogic::TryIncrementStreak(PlayerSaveData& save) {
    // `GetState` alone would refuse an overdue challenge, but this call also records its end, from
    // which the cooldown is counted.
    CheckAndExpire(save);
    if (GetState(save) != WinStreakState::Active) return false;
    WinStreakSaveDomain& streak = save.WinStreak();
    streak.CurrentStreak = SaturatingAdd(streak.CurrentStreak, 1);
    streak.PendingAnimationQueue.push_back(streak.CurrentStreak);
    save.MarkDirty();
    // With six wins stored, this one makes seven and ends the challenge, yet the call still
    // returns true because the win was counted.
    if (IsCompleted(save)) {
        Analytics::Track(AnalyticsEvents::WinstreakComplete(streak.CurrentStreak, RequiredWinCount, save.Level()));
        EndEvent(save);
    }
    return true;
}

void WinStreakLogic::ResetStreak(PlayerSaveData& save) {
    WinStreakSaveDomain& streak = save.WinStreak();
    if (!streak.IsActive) return;
    // The count is kept for now: the tracking call below reports it, and `ConsumeAnimationQueue`
    // zeroes it later.
    streak.PendingAnimationQueue.push_back(FailedStep);
    Analytics::Track(AnalyticsEvents::WinstreakFail(streak.CurrentStreak, RequiredWinCount, save.Level()));
    EndEvent(save);
}

bool WinStreakLogic::CheckAndExpire(PlayerSaveData& save) {
    if (!save.WinStreak().IsActive || !IsExpired(save.WinStreak())) return false;
    EndEvent(save);
    return true;
}

void WinStreakLogic::EndEvent(PlayerSaveData& save) {
    save.WinStreak().IsActive = false;
    // The cooldown runs from this call, even when the time limit passed earlier.
    save.WinStreak().EndedAtLocal = Clock::Now().ToRoundTrip();
    save.MarkDirty();
}

bool WinStreakLogic::TryClaimReward(PlayerSaveData& save) {
    // An unfinished streak stops at the first test, so the flag stays untouched. Otherwise the
    // exchange sets it and returns the old value, so a second claim pays nothing.
    if (!IsCompleted(save) || std::exchange(save.WinStreak().HasClaimedReward, true)) return false;
    for (const GameItem& item : RewardItems())
        GameLogic::Reward().EarnGameItem(save, item, GameItemSource::WinStreakReward);
    save.MarkDirty();
    return true;
}

std::vector<int> WinStreakLogic::ConsumeAnimationQueue(PlayerSaveData& save) {
    const std::vector<int> steps = std::exchange(save.WinStreak().PendingAnimationQueue, {});
    // A queue of 3 and then 0 holds a loss, so the stored count drops to zero here.
    if (std::ranges::count(steps, FailedStep) > 0) save.WinStreak().CurrentStreak = 0;
    if (!steps.empty()) save.MarkDirty();
    return steps;
}

}  // namespace qm
