/*
 * Detects a change of the local date and resets the purchase counts that depend on it. The
 * start-up evaluation compares today with the date in the save, after which `Update` compares it
 * with `_currentDate` on every call. Both paths, and the forced reset, end in `RollOverFrom`,
 * which stores the date, resets the counts and raises the event in that order.
 */
#include "app/time/TimeManager.h"

#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {

QM_COMPONENT(TimeManager);

namespace {

constexpr int DaysInWeek = 7;

ProcessState<Event<>> dailyReset;

void SaveDate(PlayerSaveData& save, DateTime date) {
    // The stamp holds the time as well: 13:05:09 on 2 March 2024 becomes "20240302010509". A later
    // call on the same day therefore usually still updates the save.
    const std::string text = TimeManager::FormatSessionDate(date);
    if (text == save.Meta().LastSessionDate()) return;
    save.Meta().SetLastSessionDate(text);
    save.MarkDirty();
}

bool ShouldResetPurchaseCount(PurchaseLimitResetType resetType, bool includeWeekly) {
    return resetType == PurchaseLimitResetType::Daily || (includeWeekly && resetType == PurchaseLimitResetType::Weekly);
}

void ResetShopPurchaseCounts(PlayerSaveData& save, bool includeWeekly) {
    bool hasChanged = false;
    for (const auto& record : save.Shop().ShopSaveDataList()) {
        const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(record->ShopIndex);
        // A record whose product has left the game data keeps its count.
        if (!product || record->PurchaseCount <= 0) continue;
        if (!ShouldResetPurchaseCount(product->PurchaseLimitResetType, includeWeekly)) continue;
        record->PurchaseCount = 0;
        hasChanged = true;
    }
    if (hasChanged) save.MarkDirty();
}

}  // namespace

Event<>& TimeManager::OnDailyReset() {
    return *dailyReset;
}

std::optional<DateTime> TimeManager::TryGetLastSessionLocalDate() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return std::nullopt;
    // Text that does not parse gives none, which the start-up evaluation treats as a new day and a
    // new week.
    return DateTime::TryParseExact(save->Meta().LastSessionDate(), DateFormat, DateTimeKind::Local);
}

std::optional<DateTime> TimeManager::TryGetNextPurchaseLimitResetLocal(PurchaseLimitResetType resetType,
                                                                       DateTime nowLocal) {
    // From Wednesday 15 May 2024 the week start is Monday the 13th, so the result is midnight on
    // Monday the 20th. On a Monday it is the following Monday.
    if (resetType == PurchaseLimitResetType::Weekly) return GetWeekStartDate(nowLocal).AddDays(DaysInWeek);
    if (resetType == PurchaseLimitResetType::Daily) return nowLocal.Date().AddDays(1);
    return std::nullopt;
}

void TimeManager::TriggerDailyReset() {
    if (const auto manager = Instance()) manager->RollOverFrom(std::nullopt);
}

std::string TimeManager::TodayString() {
    return FormatSessionDate(Clock::Now().Date());
}

DateTime TimeManager::GetWeekStartDate(DateTime date) {
    // Sunday is weekday 0, so adding 6 modulo 7 counts the days since Monday: Monday gives (1 + 6)
    // % 7 = 0, Sunday gives 6.
    return date.Date().AddDays(-((static_cast<int>(date.Weekday()) + 6) % DaysInWeek));
}

bool TimeManager::HasWeekBoundaryCrossed(DateTime previous, DateTime current) {
    return GetWeekStartDate(previous) != GetWeekStartDate(current);
}

void TimeManager::EvaluateDailyRollover() {
    RollOverFrom(TryGetLastSessionLocalDate());
}

void TimeManager::Update() {
    // Does nothing before the start-up evaluation. A date that moves backwards counts as a change
    // too.
    if (_currentDate && Clock::Now().Date() != *_currentDate) RollOverFrom(_currentDate);
}

// `previous` must stay a copy: `Update` passes `_currentDate`, which is overwritten below before
// the two dates are compared.
void TimeManager::RollOverFrom(std::optional<DateTime> previous) {
    const DateTime now = Clock::Now();
    PlayerSaveData* save = FindCurrentSave();
    _currentDate = now.Date();
    if (save) SaveDate(*save, now);
    if (previous && previous->Date() == now.Date()) return;

    // The counts are reset before the event, so its listeners see the new day's values. Without a
    // save the event is still raised.
    if (save) ResetShopPurchaseCounts(*save, !previous || HasWeekBoundaryCrossed(*previous, now));
    OnDailyReset().Raise();
}

}  // namespace qm
