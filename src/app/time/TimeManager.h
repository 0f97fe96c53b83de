#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

/// Notices when the device's local date changes, between sessions or during one, and resets what is limited by the day
/// or the week. Weeks begin on Monday.
class TimeManager final : public MonoSingleton<TimeManager> {
public:
    /// The hour is on the twelve-hour clock, as stored saves have it; only the date is ever used.
    static constexpr std::string_view DateFormat = "yyyyMMddhhmmss";

    /// Its subscriptions outlast the manager and a restart of the game.
    static Event<>& OnDailyReset();

    static std::optional<DateTime> TryGetLastSessionLocalDate();
    /// None for a limit that never resets.
    static std::optional<DateTime> TryGetNextPurchaseLimitResetLocal(PurchaseLimitResetType resetType,
                                                                     DateTime nowLocal);
    /// Begins a new day and a new week now.
    static void TriggerDailyReset();
    static std::string TodayString();
    static std::string FormatSessionDate(DateTime date) { return date.Format(DateFormat); }
    static DateTime GetWeekStartDate(DateTime date);
    static bool HasWeekBoundaryCrossed(DateTime previous, DateTime current);

    /// Compares today with the last session, and from then on watches the date.
    void EvaluateDailyRollover();
    void ResetForRestart() { _currentDate.reset(); }

private:
    void Update() override;
    /// Without a previous date, both the day and the week are new.
    void RollOverFrom(std::optional<DateTime> previous);

    /// None until the start-up evaluation.
    std::optional<DateTime> _currentDate;
};

}  // namespace qm
