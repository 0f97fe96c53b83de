/*
 * Works out what a trip shows at a given moment: time left, progress, flowers found and log
 * entries. All of it is computed from the slot's stored times and passengers, and nothing is
 * written back. Progress from 0 to 1 is the common scale, since flowers are uncovered in
 * proportion to it and a log entry shows once progress reaches its threshold. Because the log is
 * rebuilt at each call, its random draws have to come from the same seed in the same order.
 */
#include <algorithm>

#include "core/Math.h"
#include "core/Random.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {
namespace {

// These bounds keep randomly placed entries away from both ends of the trip. Flower entries do not
// follow them, and the last of those falls at the end.
constexpr double MinLogThreshold = 0.05;
constexpr double MaxLogThreshold = 0.95;
/// No cat is seen to be in trouble this soon after leaving.
constexpr double TripLogTangledMinDelaySec = 1800;

int FlowersOf(const CatBusPassengerSaveRecord& passenger) {
    return std::max(0, passenger.FlowerAmount);
}

int CountFlowers(const CatBusSlotSaveRecord& slot) {
    int total = 0;
    for (const auto& passenger : slot.Passengers) total = SaturatingAdd(total, FlowersOf(*passenger));
    return total;
}

// Slot and departure time fix the seed, so two buses that leave in the same second still differ.
// Unsigned arithmetic lets the product wrap without undefined behaviour. Changing the formula
// would change the log of a trip that is already under way.
int MakeTripSeed(const CatBusSlotSaveRecord& slot) {
    return static_cast<int>(static_cast<std::uint32_t>(slot.SlotIndex) +
                            static_cast<std::uint32_t>(slot.DepartedAtEpochSeconds) * 397u);
}

// Turns the delay into a share of the trip: 14400 seconds give 1800 / 14400 = 0.125. For a trip of
// 1800 seconds the share would be 1, and the clamp makes it 0.95, earlier than the full delay.
double CalculateTangledMinThreshold(const CatBusSlotSaveRecord& slot) {
    const auto tripSeconds = static_cast<double>(slot.ArrivesAtEpochSeconds - slot.DepartedAtEpochSeconds);
    if (tripSeconds < 1) return MinLogThreshold;
    return std::clamp(TripLogTangledMinDelaySec / tripSeconds, MinLogThreshold, MaxLogThreshold);
}

CatBusTripLogEntry RollEntry(CatBusTripLogKind kind, const CatBusPassengerSaveRecord& passenger, double minThreshold,
                             Random& random) {
    return {
        .Kind = kind,
        .Cat = passenger.Cat,
        .VariantSeed = random.Next(),
        .RevealThreshold = static_cast<float>(minThreshold + (MaxLogThreshold - minThreshold) * random.NextDouble())};
}

}  // namespace

std::int64_t CatBusLogic::GetRemainingSeconds(const PlayerSaveData& save, int slotIndex, std::int64_t now) const {
    const auto slot = TryGetSlot(save, slotIndex);
    return slot ? GetRemainingSeconds(slot->ArrivesAtEpochSeconds, now) : 0;
}

std::int64_t CatBusLogic::GetRemainingSeconds(std::int64_t arrivesAt, std::int64_t now) {
    return arrivesAt > now ? arrivesAt - now : 0;
}

float CatBusLogic::GetTripProgress(const PlayerSaveData& save, int slotIndex, std::int64_t now) const {
    const auto slot = TryGetSlot(save, slotIndex);
    // An idle slot has to leave here, because the calculation gives 1 when arrival is not later
    // than departure.
    if (!slot || !slot->IsRunningOrArrived()) return 0;
    return CalculateTripProgress(slot->DepartedAtEpochSeconds, slot->ArrivesAtEpochSeconds, now);
}

float CatBusLogic::CalculateTripProgress(std::int64_t departedAt, std::int64_t arrivesAt, std::int64_t now) {
    if (arrivesAt <= departedAt) return 1;
    // The subtractions are done on whole seconds first, since a float cannot hold a present-day
    // Unix time to the second.
    return Clamp01(static_cast<float>(now - departedAt) / static_cast<float>(arrivesAt - departedAt));
}

int CatBusLogic::CalculateRevealedFlowerUnitCount(int total, float progress) {
    // Part of a flower does not count: 10 flowers at 0.35 show 3. The outer minimum matters for
    // very large totals, which may round up when they become a float.
    return total < 1 ? 0 : std::min(total, FloorToInt(Clamp01(progress) * static_cast<float>(total)));
}

FlowerCounts CatBusLogic::GetRevealedFlowers(const PlayerSaveData& save, int slotIndex, std::int64_t now) const {
    const auto slot = TryGetSlot(save, slotIndex);
    if (!slot) return {};
    FlowerCounts flowers;
    int unassigned = CalculateRevealedFlowerUnitCount(CountFlowers(*slot), GetTripProgress(save, slotIndex, now));
    // Flowers are handed out in passenger order, the order in which BuildTripLog adds them up, so
    // counter and log agree. With 3 and 5 flowers at half the trip, 4 show: 3 from the first cat
    // and 1 from the second.
    for (const auto& passenger : slot->Passengers) {
        const int found = std::min(unassigned, FlowersOf(*passenger));
        flowers[passenger->FlowerColor] += found;
        unassigned -= found;
    }
    return flowers;
}

std::vector<CatBusTripLogEntry> CatBusLogic::GetRevealedTripLog(const PlayerSaveData& save, int slotIndex,
                                                                std::int64_t now) const {
    const auto slot = TryGetSlot(save, slotIndex);
    if (!slot || !slot->IsRunningOrArrived()) return {};
    auto log = BuildTripLog(*slot);
    const float progress = GetTripProgress(save, slotIndex, now);
    std::erase_if(log, [progress](const CatBusTripLogEntry& entry) { return entry.RevealThreshold > progress; });
    return log;
}

std::vector<CatBusTripLogEntry> CatBusLogic::BuildTripLog(const CatBusSlotSaveRecord& slot, int flavorEntryCount) {
    if (slot.Passengers.empty()) return {};
    // Each draw below moves the generator on, so a new or reordered draw changes the entries after
    // it.
    Random random(MakeTripSeed(slot));
    std::vector<CatBusTripLogEntry> log;

    const auto totalFlowers = static_cast<float>(CountFlowers(slot));
    float flowersSoFar = 0;
    for (const auto& passenger : slot.Passengers) {
        if (passenger->FlowerAmount > 0) {
            // Told at the moment that the last of these flowers shows.
            flowersSoFar += static_cast<float>(passenger->FlowerAmount);
            log.push_back({CatBusTripLogKind::FlowerFound, passenger->Cat, passenger->FlowerColor,
                           passenger->FlowerAmount, random.Next(), flowersSoFar / totalFlowers});
        }
        if (!passenger->IsReturned)
            log.push_back(
                RollEntry(CatBusTripLogKind::Tangled, *passenger, CalculateTangledMinThreshold(slot), random));
    }
    for (int i = 0; i < flavorEntryCount; ++i)
        log.push_back(RollEntry(CatBusTripLogKind::Flavor, *random.Pick(slot.Passengers), MinLogThreshold, random));

    // Entries with equal thresholds keep the order they were added in, so a rebuilt log does not
    // shuffle them.
    std::ranges::stable_sort(log, {}, &CatBusTripLogEntry::RevealThreshold);
    return log;
}

}  // namespace qm
