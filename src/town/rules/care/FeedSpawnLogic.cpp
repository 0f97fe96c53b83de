/*
 * Turns the time since the last spawn into a number of new feeds, and converts that time to and
 * from its saved text.
 */
#include "town/rules/care/FeedSpawnLogic.h"

#include <cstdint>

#include "core/Log.h"

namespace qm::FeedSpawnLogic {

FeedSpawnStepResult CalculateCatchUp(std::optional<DateTime> lastSpawnAtUtc, DateTime nowUtc, int intervalSec,
                                     int emptySlotCount) {
    if (intervalSec < 1) {
        Log::Error("[FeedSpawnLogic] SpawnIntervalSec가 비정상({})입니다. data_feed_config.csv 검증 필요.",
                   intervalSec);
        return {0, nowUtc};
    }
    // With no earlier time, or one in the future, waiting starts afresh from now.
    if (emptySlotCount < 1 || !lastSpawnAtUtc || nowUtc < *lastSpawnAtUtc) return {0, nowUtc};

    const std::int64_t intervalTicks = intervalSec * TimeSpan::TicksPerSecond;
    const std::int64_t dueCount = (nowUtc - *lastSpawnAtUtc).Ticks() / intervalTicks;
    // At 60 seconds an interval, 150 seconds give 2 spawns and carry 30 over; with only 2 empty
    // spots the farm fills and the 30 are dropped.
    if (dueCount >= emptySlotCount) return {emptySlotCount, nowUtc};
    return {static_cast<int>(dueCount), *lastSpawnAtUtc + TimeSpan(dueCount * intervalTicks)};
}

std::string FormatUtc(DateTime utc) {
    return utc.ToUniversalTime().ToRoundTrip();
}

std::optional<DateTime> TryParseUtc(std::string_view raw) {
    const auto time = DateTime::TryParseExact(raw, "o");
    return time ? std::optional(time->ToUniversalTime()) : std::nullopt;
}

}  // namespace qm::FeedSpawnLogic
