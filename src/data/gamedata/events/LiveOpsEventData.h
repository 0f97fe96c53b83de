#pragma once

#include <string>

#include "core/time/DateTime.h"

namespace qm {

/// A kind of timed event.
struct LiveOpsEventData {
    int Index = 0;
    std::string Comment{};
    std::string NameKey{};
    std::string IconPath{};
    std::string TokenIconPath{};
    std::string SeasonTokenIconPath{};
    std::string CarryoverIconPath{};  ///< Shown while only the event's shop is still open.
    std::string WindowPrefab{};
    int LevelClearTokenAmount = 0;
    int LevelClearTokenAdBoostedAmount = 0;
    std::string TokenSpriteAssetName{};

    bool HasLevelClearToken() const { return LevelClearTokenAmount > 0; }
};

/// One run of an event in a slot of the main screen. Its shop may stay open after its end.
struct LiveOpsEventPeriodData {
    int Index = 0;
    int LiveOpsEventIndex = 0;
    int Slot = 1;
    DateTime StartDateUtc{};
    DateTime EndDateUtc{};
    DateTime ShopEndDateUtc{};

    /// Seeds whatever is generated for this run.
    int Seed() const { return Index; }
    bool IsActive(DateTime utcNow) const { return StartDateUtc <= utcNow && utcNow < EndDateUtc; }
    bool IsShopOpen(DateTime utcNow) const { return StartDateUtc <= utcNow && utcNow < ShopEndDateUtc; }
    bool IsCarryoverShop(DateTime utcNow) const { return IsShopOpen(utcNow) && !IsActive(utcNow); }
};

}  // namespace qm
