#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/time/DateTime.h"

namespace qm {

struct FeedSpawnStepResult {
    int SpawnCount = 0;
    DateTime NewLastSpawnAtUtc{};

    bool operator==(const FeedSpawnStepResult&) const = default;
};

/// How feed grows on the farm: one spot an interval, whether or not the game is running.
namespace FeedSpawnLogic {
/// Time already waited towards the next spot is kept, but none builds up while the farm is full.
FeedSpawnStepResult CalculateCatchUp(std::optional<DateTime> lastSpawnAtUtc, DateTime nowUtc, int intervalSec,
                                     int emptySlotCount);

// The time of the last spawn as the save holds it.
std::string FormatUtc(DateTime utc);
std::optional<DateTime> TryParseUtc(std::string_view raw);
}  // namespace FeedSpawnLogic

}  // namespace qm
