#pragma once

#include <limits>
#include <vector>

#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct RegionData;

/// Buying the town's regions. One is on offer at a time: the cheapest locked one that borders an open one.
class RegionUnlockLogic final : public RuleObject {
public:
    static constexpr int UnlimitedCatCapacity = std::numeric_limits<int>::max();

    static const RegionData* TryGetRegionData(int regionIndex);
    /// By the bare amount, whatever the currency, and then by index.
    static bool IsCheaperRegion(const RegionData& candidate, const RegionData& current);
    static bool IsPeddlerUnlockRegion(int regionIndex);

    bool IsRegionUnlocked(const PlayerSaveData& save, int regionIndex) const;
    std::vector<int> GetAdjacentRegionIndices(int regionIndex) const;
    bool IsAdjacentToUnlockedRegion(const PlayerSaveData& save, int regionIndex) const;
    /// The region on offer, affordable or not; null when there is none.
    const RegionData* GetCheapestUnlockableRegion(const PlayerSaveData& save) const;
    std::vector<const RegionData*> GetUnlockableRegions(const PlayerSaveData& save) const;

    bool CanAffordRegion(const PlayerSaveData& save, const RegionData& region) const;
    bool CanAffordRegion(const PlayerSaveData& save, int regionIndex) const;
    bool CanUnlockRegion(const PlayerSaveData& save, int regionIndex) const;
    bool TryUnlockRegion(PlayerSaveData& save, int regionIndex);

    /// Stands the objects that come with a region in it, but for those that the town already has.
    static bool PlaceRegionPresetTilesDirect(PlayerSaveData& save, int regionIndex);
    /// As the town loads: gives back whatever the open regions' objects have lost. Tells whether the save changed.
    static bool EnsureRegionPresetTiles(PlayerSaveData& save);

    int GetTotalCatCapacity(const PlayerSaveData& save) const;
    bool HasUnlimitedCatCapacity(const PlayerSaveData& save) const {
        return GetTotalCatCapacity(save) == UnlimitedCatCapacity;
    }
};

}  // namespace qm
