#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/OrderedMap.h"
#include "data/savedata/SaveDomain.h"
#include "data/types/CatTypes.h"

namespace qm {

/// One bowl of the feeding station.
struct FeedingStationSlotSaveRecord {
    int FeedIndex = 0;
    int RemainingCount = 0;

    bool IsEmpty() const { return FeedIndex < 1 || RemainingCount < 1; }
    void Clear() { *this = {}; }

    void Describe(JsonFields& fields);
};

/// The feed in store, in the bowls, and growing on the farm.
struct FeedSaveDomain final : SaveDomainBase {
    static constexpr int StationSlotCount = 3;
    static constexpr int DefaultUnlockedSlotCount = 1;

    OrderedMap<int, int> Inventory;
    RecordList<FeedingStationSlotSaveRecord> StationSlots;
    int UnlockedSlotCount = DefaultUnlockedSlotCount;
    std::string SpawnLastSpawnAt;
    std::vector<std::string> SpawnOccupiedSlotIds;
    bool IsInitialSpawnRefillCompleted = false;

    FeedSaveDomain() : SaveDomainBase(SaveDomain::Feed) { EnsureDefaults(); }

    int GetInventoryCount(int feedIndex) const;
    /// A count below 1 takes the feed off the list.
    void SetInventoryCount(int feedIndex, int count);
    /// None outside the bowls.
    const FeedingStationSlotSaveRecord* FindStationSlot(int slotIndex) const;

    void EnsureDefaults();
    void InitializeRuntimeState() override { EnsureDefaults(); }
    void Describe(JsonFields& fields) override;
};

QM_ENUM(StrayFeedState, Idle, Waiting, Arrived);

/// The bowl put out for strays, and who came to it.
struct StrayFeedSaveDomain final : SaveDomainBase {
    StrayFeedState State = StrayFeedState::Idle;
    std::int64_t WaitingEndAtEpochSeconds = 0;
    std::vector<int> PoolCatIds;  ///< The kinds that may come next.
    int ArrivedCatId = 0;
    CatBodyShape ArrivedBodyShape = CatBodyShape::Normal;
    CatTailLength ArrivedTailLength = CatTailLength::Normal;
    /// The arrived stray's ad or ticket is spent: she comes in at the next chance and is asked for nothing more.
    bool IsArrivalPaid = false;

    StrayFeedSaveDomain() : SaveDomainBase(SaveDomain::StrayFeed) {}

    bool HasPool() const { return !PoolCatIds.empty(); }

    void EnsureDefaults();
    void InitializeRuntimeState() override { EnsureDefaults(); }
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
