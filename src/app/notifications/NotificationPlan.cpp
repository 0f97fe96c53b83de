/*
 * Works out from a save and a moment which notifications to schedule, without touching the device.
 * Helpers turn parts of the save into optional local times; Build drops those that are missing or
 * not ahead and makes requests of the rest through a Kind, which carries the id and the text
 * terms. This evening's invitation stays outside Build: PlayCatToday gives the request,
 * HasAnyCatPlayEntryChance tells whether it is worth sending, and the caller combines the two.
 */
#include "app/notifications/NotificationPlan.h"

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/text/Localization.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/GameLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm::NotificationPlan {
namespace {

using FireTime = std::optional<DateTime>;

constexpr int RemindAfterDays = 3;
constexpr int WinStreakCooldownMinutes = 1440;
/// A day for the streak and a day of cooldown.
constexpr int WinStreakCycleMinutes = 2880;

struct Kind {
    // Cancelling works by this id, so no two kinds may share one.
    int Id;
    const char* Identifier;
    const char* MessageTerm;
    // When set, an empty message keeps the notification out of the plan; the other kinds go in
    // regardless.
    bool NeedsMessage = false;

    NotificationScheduleRequest At(DateTime time) const {
        return {Id, Identifier, Localization::Get("AppName"), Localization::Get(MessageTerm), time};
    }
};

constexpr Kind PlayToday{10001, "local_play_cat_today", "Notification/Local/PlayCat"};
constexpr Kind Remind{10002, "local_remind", "Notification/Local/Remind"};
constexpr Kind PlayTomorrow{10003, "local_play_cat_tomorrow", "Notification/Local/PlayCat"};
constexpr Kind WinStreak{10004, "local_win_streak", "Notification/Local/WinStreak"};
constexpr Kind StrayFeed{10005, "local_stray_feed", "Notification/Local/StrayFeed"};
constexpr Kind Upgrade{10006, "local_mole_workshop_upgrade", "Notification/Local/MoleWorkshop", true};
constexpr Kind RankEndSoon{10007, "local_town_rank_end_soon", "Notification/RankEndSoon", true};
constexpr Kind RankEnded{10008, "local_town_rank_ended", "Notification/RankEnded", true};
constexpr Kind Peddler{10009, "local_peddler", "Notification/Local/PeddlerShopOpen", true};
constexpr Kind CatBus{10010, "local_cat_bus_arrived", "Notification/Local/CatBusArrived", true};

DateTime EveningOf(DateTime day) {
    // The time of day is dropped first: 09:30 and 23:10 of one day both give 18:00 of that day,
    // which may already be past.
    return day.Date().AddHours(NotificationHour);
}

/// Of times in epoch seconds, where 0 is none.
FireTime Earliest(std::vector<std::int64_t> times) {
    // Unset times must go before the minimum is taken, or 0 would win and give a date in 1970. Of
    // 0, 500 and 300, the result is 300. The check for empty has to follow, because min needs at
    // least one element.
    std::erase_if(times, [](std::int64_t time) { return time <= 0; });
    if (times.empty()) return std::nullopt;
    return DateTime::FromUnixSeconds(std::ranges::min(times)).ToLocalTime();
}

FireTime NextWinStreak(const PlayerSaveData& save) {
    // Only the day of the sum counts: a start on Monday at 10:00 plus 2880 minutes is Wednesday at
    // 10:00, which gives Wednesday at 18:00. A moment that cannot be parsed gives none.
    const auto eveningAfter = [](const std::string& moment, int minutes) {
        const FireTime time = DateTime::TryParse(moment);
        return time ? FireTime(EveningOf(time->AddMinutes(minutes))) : std::nullopt;
    };
    switch (GameLogic::WinStreak().GetState(save)) {
        // An active streak counts from its start and a cooldown from its end. Any other state
        // gives none, which lets Build fall back to tomorrow's invitation.
        case WinStreakState::Active: return eveningAfter(save.WinStreak().StartedAtLocal, WinStreakCycleMinutes);
        case WinStreakState::Cooldown: return eveningAfter(save.WinStreak().EndedAtLocal, WinStreakCooldownMinutes);
        default: return std::nullopt;
    }
}

FireTime StrayArrival(const PlayerSaveData& save) {
    if (save.StrayFeed().State != StrayFeedState::Waiting) return std::nullopt;
    return Earliest({save.StrayFeed().WaitingEndAtEpochSeconds});
}

FireTime FirstUpgradeEnd(const PlayerSaveData& save) {
    std::vector<std::int64_t> ends;
    for (const auto& tile : save.PlacedTiles()) {
        // Tiles in other states are left out. One id serves all upgrades, so just the earliest end
        // is announced.
        if (tile->State == TileObjectState::Upgrading) ends.push_back(tile->UpgradeEndAt);
    }
    return Earliest(ends);
}

FireTime FirstBusArrival(const PlayerSaveData& save) {
    std::vector<std::int64_t> arrivals;
    for (const auto& slot : save.CatBus().Slots()) {
        if (slot->IsRunningOrArrived()) arrivals.push_back(slot->ArrivesAtEpochSeconds);
    }
    return Earliest(arrivals);
}

FireTime NextPeddlerRound(PlayerSaveData& save, DateTime now) {
    if (!IsUnlocked(FeatureType::Peddler)) return std::nullopt;
    const DateTime serverNow = ServerTimeProvider::UtcNow();
    const PeddlerRotationRound round = GameLogic::Peddler().GetCurrentRound(save, serverNow);
    // The wait is measured on the server's clock and then laid onto the device's. If the server
    // says 40 minutes, the notification comes 40 minutes from now, even when the device's clock is
    // wrong.
    return round.IsValid ? FireTime(now + (round.NextRefreshAtUtc - serverNow)) : std::nullopt;
}

}  // namespace

std::vector<NotificationScheduleRequest> Build(PlayerSaveData& save, DateTime now) {
    std::vector<NotificationScheduleRequest> plan;
    // Tells whether the time lay ahead, not whether a request went in: a kind dropped for its
    // empty message still gives true.
    const auto add = [&](const Kind& kind, FireTime time) {
        if (!time || *time <= now) return false;
        if (auto request = kind.At(*time); !kind.NeedsMessage || !request.Message.empty()) plan.push_back(request);
        return true;
    };

    // The streak's notification takes the place of tomorrow's invitation. On Wednesday at 19:00, a
    // streak time of Wednesday 18:00 is past, so the invitation for Thursday 18:00 goes in
    // instead. While cat play is locked, neither does.
    if (IsUnlocked(FeatureType::CatPlay) && !add(WinStreak, NextWinStreak(save))) {
        add(PlayTomorrow, EveningOf(now.AddDays(1)));
    }
    add(StrayFeed, StrayArrival(save));
    add(Upgrade, FirstUpgradeEnd(save));
    add(CatBus, FirstBusArrival(save));

    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(ServerTimeProvider::UtcNow());
    const auto season = save.TownRank().FindTownRankSeason(seasonId);
    // Season news is for players who have entered. Both times are given in UTC and converted,
    // because add compares them with the local now.
    if (season && season->Participation != RankParticipationState::NotEntered) {
        add(RankEndSoon, TownRankSeasonLogic::GetNotifTimeUtc(seasonId).ToLocalTime());
        add(RankEnded, TownRankSeasonLogic::GetSeasonEndUtc(seasonId).ToLocalTime());
    }
    add(Peddler, NextPeddlerRound(save, now));
    // This lies ahead whatever the hour, so the plan is never empty. Each rebuild moves it on
    // again, so it reaches only a player who stays away.
    add(Remind, EveningOf(now.AddDays(RemindAfterDays)));
    return plan;
}

std::optional<NotificationScheduleRequest> PlayCatToday(DateTime now) {
    // At exactly 18:00 there is already no invitation, since its time would no longer lie ahead.
    if (now >= EveningOf(now) || !IsUnlocked(FeatureType::CatPlay)) return std::nullopt;
    return PlayToday.At(EveningOf(now));
}

bool HasAnyCatPlayEntryChance(const PlayerSaveData& save) {
    for (const auto& [action, tickets] : save.CatPlayAction().CatPlayActionItemDict()) {
        // A ticket counts only if the game data still knows its action; tickets for others are
        // passed over.
        if (tickets > 0 && GameDataContainer::CatPlayActionsByIndex().Find(action)) return true;
    }
    return false;
}

}  // namespace qm::NotificationPlan
