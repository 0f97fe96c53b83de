#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "logic/RuleObject.h"
#include "town/rules/bus/CatBusTypes.h"

namespace qm {

class PlayerSaveData;
class Random;
struct CatBusConfigData;

/// Bus trips. A full bus takes cats out of the town; each comes back with flowers or goes missing, to be found again
/// at a later level. The whole outcome is rolled at departure, and what is shown on the way follows from it and the
/// time. Times are Unix seconds. The town's cats, the badges and the reports are the caller's to look after.
class CatBusLogic final : public RuleObject {
public:
    using LevelPredicate = std::function<bool(int)>;

    static constexpr int TripLogFlavorEntryCount = 9;
    static constexpr int DepartSuggestionMinOwnedCatCount = 6;
    static constexpr int RecoveryLevelSearchSpan = 10000;

    /// Null is logged as an error.
    const CatBusConfigData* GetConfig() const;
    bool IsUnlocked(const PlayerSaveData& save) const;

    // Slots

    int GetSlotCount(const PlayerSaveData& save) const;
    static std::shared_ptr<CatBusSlotSaveRecord> TryGetSlot(const PlayerSaveData& save, int slotIndex);
    CatBusSlotState GetSlotState(const PlayerSaveData& save, int slotIndex, std::int64_t now) const;
    static CatBusSlotState DeriveSlotState(bool hasPassengers, std::int64_t arrivesAt, std::int64_t now);
    bool HasArrivedSlot(const PlayerSaveData& save, std::int64_t now) const;
    /// A bus waits to be claimed, or a full one could leave.
    bool NeedsSlotAttention(const PlayerSaveData& save, int slotIndex, std::int64_t now) const;
    static bool ShouldSuggestDepart(int ownedCatCount) { return ownedCatCount >= DepartSuggestionMinOwnedCatCount; }
    int CountPassengers(const PlayerSaveData& save) const;
    /// The kinds of the cats that are on a bus or missing.
    static std::set<int> CollectAwayCatIds(const PlayerSaveData& save);

    // Boarding

    const RecordList<CatSaveRecord>& GetBoardableCats(const PlayerSaveData& save) const;
    RecordList<CatSaveRecord> GetBoardingCandidates(const PlayerSaveData& save) const;
    /// Favourites last.
    static RecordList<CatSaveRecord> SortBoardingCandidates(RecordList<CatSaveRecord> cats);
    /// Instance ids. Favourites are taken only when the others do not fill the bus.
    static std::vector<std::string> PickRandomBoardingCandidates(const RecordList<CatSaveRecord>& cats, int seatCount,
                                                                 Random& random);
    /// A failure changes nothing.
    DepartResult Depart(PlayerSaveData& save, int slotIndex, const std::vector<std::string>& seatedInstanceIds,
                        std::int64_t now, Random& random);
    static CatBusPassengerOutcome RollPassengerOutcome(const CatBusConfigData& config, FlowerColor preferredColor,
                                                       Random& random);
    static FlowerColor RollFlowerColor(const CatBusConfigData& config, FlowerColor preferredColor, Random& random);
    static FlowerColor ResolvePreferredFlowerColor(int catId);

    // On the way

    std::int64_t GetRemainingSeconds(const PlayerSaveData& save, int slotIndex, std::int64_t now) const;
    static std::int64_t GetRemainingSeconds(std::int64_t arrivesAt, std::int64_t now);
    /// From 0 to 1; 0 for an idle slot.
    float GetTripProgress(const PlayerSaveData& save, int slotIndex, std::int64_t now) const;
    static float CalculateTripProgress(std::int64_t departedAt, std::int64_t arrivesAt, std::int64_t now);
    /// The trip's flowers show one by one as its time passes.
    FlowerCounts GetRevealedFlowers(const PlayerSaveData& save, int slotIndex, std::int64_t now) const;
    static int CalculateRevealedFlowerUnitCount(int total, float progress);
    std::vector<CatBusTripLogEntry> GetRevealedTripLog(const PlayerSaveData& save, int slotIndex,
                                                       std::int64_t now) const;
    /// The whole log in the order that it is revealed. It is never stored: the same trip always gives the same log.
    static std::vector<CatBusTripLogEntry> BuildTripLog(const CatBusSlotSaveRecord& slot,
                                                        int flavorEntryCount = TripLogFlavorEntryCount);

    // Arrival

    /// Brings the returning cats home, queues the missing ones and grants the flowers. A failure changes nothing.
    ClaimResult ClaimArrival(PlayerSaveData& save, int slotIndex, std::int64_t now);
    /// Dresses a cat that was away in what is still free of its costumes, and counts those that were not.
    int RestoreEquippedSkins(PlayerSaveData& save, CatSaveRecord& restored);

    // Missing cats. They come home oldest first, one at each level that would otherwise offer a new cat.

    static void ConfigureAdoptionLevelPredicate(LevelPredicate predicate);
    static void ResetAdoptionLevelPredicate();
    static bool IsAdoptionLevel(int level);

    bool HasMissingCats(const PlayerSaveData& save) const { return GetMissingCount(save) > 0; }
    int GetMissingCount(const PlayerSaveData& save) const;
    std::vector<MissingCatView> GetMissingQueueView(const PlayerSaveData& save, int currentLevel) const;
    /// The first in line; null when nobody is missing.
    std::shared_ptr<MissingCatSaveRecord> TryPeekRescueTarget(const PlayerSaveData& save) const;
    bool ShouldRescueAtLevel(const PlayerSaveData& save, int clearedLevel) const;
    /// Brings the first in line home and gives it, provided that it is the cat which was offered.
    std::shared_ptr<CatSaveRecord> TryRescueHead(PlayerSaveData& save, std::string_view expectedInstanceId);
    /// Gives the cat that was given up for good.
    std::shared_ptr<CatSaveRecord> TryAbandonMissing(PlayerSaveData& save, std::string_view catInstanceId);

    /// The first `queueCount` adoption levels from the current one on; fewer when the search runs out.
    static std::vector<int> ResolveRecoveryLevels(int queueCount, int currentLevel,
                                                  const LevelPredicate& isAdoptionLevel);
    /// The first adoption level that no rescue takes; 0 when that is not known.
    int ResolveNextNewCatLevel(const PlayerSaveData& save, int currentLevel) const;
    static int ResolveNextNewCatLevel(int queueCount, int currentLevel, const LevelPredicate& isAdoptionLevel);

    static int CalculateOverflow(int queueCountAfterEnqueue, int capacity);
    /// How many missing cats would be lost for good if every boarding cat went missing too.
    static int CalculateMaxPushOut(int missingCount, int boardingCount, int capacity);
    static bool ShouldWarnPushOut(int missingCount, int boardingCount, int capacity);

    // The pass, without which only the first slot can send a bus.

    bool IsPackageActive(const PlayerSaveData& save, std::int64_t now) const;
    static bool IsPackageActive(std::int64_t expiresAt, std::int64_t now) { return now < expiresAt; }
    static bool IsSlotUsable(int slotIndex, bool isPackageActive) { return slotIndex == 0 || isPackageActive; }
    std::int64_t GetPackageRemainingSeconds(const PlayerSaveData& save, std::int64_t now) const;
    void ExtendPackage(PlayerSaveData& save, int grantDays, std::int64_t now);
    static std::int64_t CalculateExtendedPackageExpiry(std::int64_t currentExpiresAt, std::int64_t now, int grantDays,
                                                       int maxAccumulateDays);

private:
    DepartFailure CheckDeparture(const PlayerSaveData& save, int slotIndex, std::span<const std::string> seatedIds,
                                 std::int64_t now) const;
    void BringHome(PlayerSaveData& save, const std::shared_ptr<CatSaveRecord>& cat);
};

}  // namespace qm
