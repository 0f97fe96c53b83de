/*
 * Declares the saved state of the town and the calls that change it. Placements are shared records
 * found by instance id, while regions and the ownership history are plain lists of indices.
 * InitializeRuntimeState has to run after loading and before the ranges are relied on: it bounds
 * the counts, opens region 0 and checks placements against the tables. Writing to a record
 * obtained from PlacedTiles raises no change by itself, unlike the Try methods.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/savedata/SaveDomain.h"
#include "data/savedata/town/TownTilePlacementSaveRecord.h"

namespace qm {

struct PendingRewardSaveRecord;

/// The player's town: what stands in it, which regions are open, and what was ever owned.
class TownSaveDomain final : public SaveDomainBase {
public:
    // The lowest count as well as the starting one: a stored 0 is raised to 2.
    static constexpr int MoleBuilderDefaultCount = 2;
    static constexpr int MoleBuilderMaxCount = 5;
    // Upper bound for the stored count when no poop config is available.
    static constexpr int DefaultMaxPoopCount = 10;

    TownSaveDomain() : SaveDomainBase(SaveDomain::Town) {}

    RecordList<TownTilePlacementSaveRecord>& PlacedTiles() { return _placedTiles; }
    const RecordList<TownTilePlacementSaveRecord>& PlacedTiles() const { return _placedTiles; }
    void SetPlacedTiles(RecordList<TownTilePlacementSaveRecord> value) { Replace(_placedTiles, std::move(value)); }
    std::shared_ptr<TownTilePlacementSaveRecord> FindPlacement(std::string_view instanceId) const;
    // Takes the record itself and does not look it up, so it should be one of this town's
    // placements.
    bool TryRelocatePlacement(TownTilePlacementSaveRecord& placement, int cellX, int cellY);
    bool TrySetPlacementColor(std::string_view instanceId, const PaintColorRef& color);
    bool TrySetPlacementPalette(std::string_view instanceId, int paletteId);

    const std::vector<int>& UnlockedRegionIndices() const { return _unlockedRegionIndices; }
    void SetUnlockedRegionIndices(std::vector<int> value) { Replace(_unlockedRegionIndices, std::move(value)); }
    bool HasUnlockedRegion(int regionIndex) const;
    bool TryUnlockRegion(int regionIndex);

    const std::vector<int>& OwnTileObjectAtLeastOnce() const { return _ownTileObjectAtLeastOnce; }
    void SetOwnTileObjectAtLeastOnce(std::vector<int> value) { Replace(_ownTileObjectAtLeastOnce, std::move(value)); }
    bool HasOwnTileObjectAtLeastOnce(int tileObjectId) const;
    bool TryAddOwnTileObjectAtLeastOnce(int tileObjectId);
    void BackfillOwnTileObjectHistoryFromPendingRewards(const RecordList<PendingRewardSaveRecord>& pendingRewards);
    void BackfillOwnTileObjectHistoryFromTheme(int themeIndex);

    int MoleBuilderCount() const { return _moleBuilderCount; }
    void SetMoleBuilderCount(int value) { SetValue(_moleBuilderCount, value); }
    int PoopCount() const { return _poopCount; }
    void SetPoopCount(int value) { SetValue(_poopCount, value); }

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    void RepairUnlockedRegions();
    void ReconcilePlacementsWithTables();

    RecordList<TownTilePlacementSaveRecord> _placedTiles;
    // A new domain starts without region 0; InitializeRuntimeState adds it.
    std::vector<int> _unlockedRegionIndices;
    int _moleBuilderCount = MoleBuilderDefaultCount;
    // No method here takes a single id out; only the setter replaces the list.
    std::vector<int> _ownTileObjectAtLeastOnce;
    int _poopCount = 0;
};

}  // namespace qm
