#pragma once

#include <cstdint>
#include <string_view>

#include "town/rules/bus/CatBusTypes.h"

namespace qm {

/// The bus's reports. Each sends one event; "level" is the save's progress level, 0 with no save loaded.
namespace CatBusAnalytics {

inline constexpr std::string_view DepartEventId = "cat_bus_depart";
inline constexpr std::string_view ClaimEventId = "cat_bus_claim";
inline constexpr std::string_view MissingRemovedEventId = "cat_bus_missing_removed";
inline constexpr std::string_view RescueEventId = "cat_bus_rescue";
inline constexpr std::string_view ReasonPushedOut = "pushed_out";
inline constexpr std::string_view ReasonAbandoned = "abandoned";

/// The count and the pass as they stood before the bus left.
void TrackDepart(int slotIndex, int missingCountBefore, bool isPackageActive, bool wasWarned);
void TrackClaim(int slotIndex, const ClaimResult& result, int missingCountAfter);
/// A cat that left the missing queue for good. Nothing without the record or its cat.
void TrackMissingRemoved(const MissingCatSaveRecord* missing, std::string_view reason, std::int64_t now);
/// `rescued` is the queue's head as it was before the rescue. Nothing without the record or its cat.
void TrackRescue(const MissingCatSaveRecord* rescued, int queueCountAfter, std::int64_t now);

/// Seconds the cat has been missing; 0 when that is not known.
std::int64_t MissingAgeSeconds(const MissingCatSaveRecord& missing, std::int64_t now);

}  // namespace CatBusAnalytics

}  // namespace qm
