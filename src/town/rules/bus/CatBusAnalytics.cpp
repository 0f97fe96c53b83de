/*
 * Turns the bus's departures, claims, losses and rescues into analytics events, each stamped with
 * the current save's level. It changes no game state: counts and times come from the caller, so
 * the caller decides whether a number is from before or after the event.
 */
#include "town/rules/bus/CatBusAnalytics.h"

#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm::CatBusAnalytics {
namespace {

int CurrentLevel() {
    const PlayerSaveData* save = FindCurrentSave();
    return save ? save->Level() : 0;
}

}  // namespace

// A stored time below 1 counts as unknown, and a clock behind that time gives 0 instead of a
// negative age. Missing at 1000, asked at 1600: 600; asked at 900: 0.
std::int64_t MissingAgeSeconds(const MissingCatSaveRecord& missing, std::int64_t now) {
    return missing.MissingAtEpochSeconds < 1 ? 0 : std::max<std::int64_t>(now - missing.MissingAtEpochSeconds, 0);
}

void TrackDepart(int slotIndex, int missingCountBefore, bool isPackageActive, bool wasWarned) {
    Analytics::Track(
        AnalyticsEvents::CatBusDepart(CurrentLevel(), slotIndex, missingCountBefore, isPackageActive, wasWarned));
}

// The missing and pushed-out counts can overlap: a cat that went missing on this very trip is in
// both lists when the queue had no room for it.
void TrackClaim(int slotIndex, const ClaimResult& result, int missingCountAfter) {
    Analytics::Track(AnalyticsEvents::CatBusClaim(
        CurrentLevel(), slotIndex, static_cast<int>(result.Returned.size()), static_cast<int>(result.Missing.size()),
        static_cast<int>(result.PushedOut.size()), result.GetFlowerAmount(FlowerColor::Red),
        result.GetFlowerAmount(FlowerColor::Yellow), result.GetFlowerAmount(FlowerColor::Blue), missingCountAfter));
}

void TrackMissingRemoved(const MissingCatSaveRecord* missing, std::string_view reason, std::int64_t now) {
    if (!missing || !missing->Cat) return;
    Analytics::Track(AnalyticsEvents::CatBusMissingRemoved(CurrentLevel(), missing->Cat->CatId,
                                                           missing->Cat->CatInstanceId, reason,
                                                           missing->MissingSequence, MissingAgeSeconds(*missing, now)));
}

void TrackRescue(const MissingCatSaveRecord* rescued, int queueCountAfter, std::int64_t now) {
    if (!rescued || !rescued->Cat) return;
    Analytics::Track(AnalyticsEvents::CatBusRescue(CurrentLevel(), rescued->Cat->CatId, rescued->Cat->CatInstanceId,
                                                   MissingAgeSeconds(*rescued, now), queueCountAfter));
}

}  // namespace qm::CatBusAnalytics
