/*
 * Edits the town's placements, regions and ownership history, and brings a loaded town into line
 * with the data tables. The Try methods return true and raise a change only when a value is new,
 * so repeated calls are quiet. InitializeRuntimeState repairs stored values first, then, if the
 * tables are loaded, clamps placement levels and adds the placed kinds to the history. Pending
 * rewards feed the same history, a theme through its member objects.
 */
#include "data/savedata/town/TownSaveDomain.h"

#include <unordered_map>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/RecordUtils.h"
#include "data/savedata/town/PendingRewardsSaveDomain.h"

namespace qm {
namespace {

/// The level table may have been shortened since the save was written.
void ClampLevel(TownTilePlacementSaveRecord& placement, int maxLevel) {
    if (maxLevel <= 0 || placement.Level <= maxLevel) return;
    Log::Warning(
        "[TownSaveDomain] 배치 타일 {}의 레벨을 {} → {}로 내렸습니다 — 레벨 테이블이 축소되어 그 레벨의 데이터가 "
        "없습니다.",
        placement.TileObjectId, placement.Level, maxLevel);
    placement.Level = maxLevel;
    // An upgrade in progress ends with the lowering: level 7 under a maximum of 5 becomes an
    // active level 5 with no end time.
    placement.UpgradeEndAt = 0;
    placement.State = TileObjectState::Active;
}

}  // namespace

std::shared_ptr<TownTilePlacementSaveRecord> TownSaveDomain::FindPlacement(std::string_view instanceId) const {
    if (instanceId.empty()) return nullptr;
    return FindRecordBy(_placedTiles, &TownTilePlacementSaveRecord::InstanceId, instanceId);
}

// Whether the target cell is free is not checked here; the caller has to settle that first.
bool TownSaveDomain::TryRelocatePlacement(TownTilePlacementSaveRecord& placement, int cellX, int cellY) {
    if (placement.CellX == cellX && placement.CellY == cellY) return false;
    placement.CellX = cellX;
    placement.CellY = cellY;
    RaiseChanged();
    return true;
}

bool TownSaveDomain::TrySetPlacementColor(std::string_view instanceId, const PaintColorRef& color) {
    const auto placement = FindPlacement(instanceId);
    if (!placement || placement->ColorRef() == color) return false;
    placement->SetColorRef(color);
    RaiseChanged();
    return true;
}

bool TownSaveDomain::TrySetPlacementPalette(std::string_view instanceId, int paletteId) {
    const auto placement = FindPlacement(instanceId);
    // Only the palette id is compared, so a placement already on this palette keeps its random
    // seed and channels. Otherwise the id converts to a PaintColorRef, and the seed and channels
    // are overwritten too.
    return placement && placement->PaletteId != paletteId && TrySetPlacementColor(instanceId, paletteId);
}

bool TownSaveDomain::HasUnlockedRegion(int regionIndex) const {
    return regionIndex >= 0 && ListHas(_unlockedRegionIndices, regionIndex);
}

bool TownSaveDomain::TryUnlockRegion(int regionIndex) {
    if (regionIndex < 0 || !AddUnique(_unlockedRegionIndices, regionIndex)) return false;
    RaiseChanged();
    return true;
}

bool TownSaveDomain::HasOwnTileObjectAtLeastOnce(int tileObjectId) const {
    return tileObjectId > 0 && ListHas(_ownTileObjectAtLeastOnce, tileObjectId);
}

bool TownSaveDomain::TryAddOwnTileObjectAtLeastOnce(int tileObjectId) {
    if (tileObjectId <= 0 || !AddUnique(_ownTileObjectAtLeastOnce, tileObjectId)) return false;
    RaiseChanged();
    return true;
}

void TownSaveDomain::BackfillOwnTileObjectHistoryFromPendingRewards(
    const RecordList<PendingRewardSaveRecord>& pendingRewards) {
    // A copy: whoever hears of a new entry may work the queue off.
    for (const auto& reward : RecordList<PendingRewardSaveRecord>(pendingRewards)) {
        if (reward->Is(GameItemType::TileObject)) TryAddOwnTileObjectAtLeastOnce(reward->Index);
        if (reward->Is(GameItemType::TileObjectTheme)) BackfillOwnTileObjectHistoryFromTheme(reward->Index);
    }
}

void TownSaveDomain::BackfillOwnTileObjectHistoryFromTheme(int themeIndex) {
    // Theme members are known only from the tables; without them this adds nothing, so it has to
    // be called once they are loaded.
    if (!GameDataContainer::IsInitialized()) return;
    for (const auto& member : GameDataContainer::GetThemeMemberCounts(themeIndex)) {
        TryAddOwnTileObjectAtLeastOnce(member.TileObject->Index);
    }
}

void TownSaveDomain::InitializeRuntimeState() {
    const auto* poopConfig = GameDataContainer::CatPoopConfig();
    // Uses min and max because clamp is undefined when the upper bound is below the lower: a
    // negative configured maximum gives 0 here. With no config, a stored 14 becomes 10.
    _poopCount = std::max(0, std::min(_poopCount, poopConfig ? poopConfig->MaxPoopCount : DefaultMaxPoopCount));
    _moleBuilderCount = std::clamp(_moleBuilderCount, MoleBuilderDefaultCount, MoleBuilderMaxCount);
    RepairRecords(_placedTiles);
    RepairUnlockedRegions();
    if (GameDataContainer::IsInitialized()) ReconcilePlacementsWithTables();
}

void TownSaveDomain::RepairUnlockedRegions() {
    std::erase_if(_unlockedRegionIndices, [](int index) { return index < 0; });
    KeepLastOfDuplicates(_unlockedRegionIndices);
    // Region 0 is open in every repaired town: {-1, 2} loses the -1 and becomes {0, 2}.
    if (!HasUnlockedRegion(0)) _unlockedRegionIndices.insert(_unlockedRegionIndices.begin(), 0);
}

void TownSaveDomain::ReconcilePlacementsWithTables() {
    // Thousands of placements share a few dozen kinds, so the tables are asked once a kind.
    std::unordered_map<int, int> maxLevelByKind;
    std::vector<int> ownedKinds;
    for (const auto& placement : _placedTiles) {
        const int id = placement->TileObjectId;
        if (id <= 0) continue;
        // isNew is true only for the first placement of a kind; later ones reuse the maximum
        // already stored.
        const auto [kind, isNew] = maxLevelByKind.try_emplace(id);
        if (isNew) {
            kind->second = GameDataContainer::GetTileObjectMaxLevel(id);
            // An id missing from the table is warned about once and kept out of the history, but
            // its placements stay.
            if (const auto* row = GameDataContainer::TileObjectsByIndex().Find(id); !row) {
                Log::Warning(
                    "[TownSaveDomain] 배치 타일 {}가 data_tile_object.csv에 없습니다 — 보유 이력 백필에서 건너뜁니다.",
                    id);
            } else if (row->Type != TileObjectType::RegionPreset) {
                ownedKinds.push_back(id);
            }
        }
        ClampLevel(*placement, kind->second);
    }
    // Waits until the loop is over, because each new entry raises a change, and a listener that
    // added or removed placements would invalidate the iteration.
    for (const int id : ownedKinds) TryAddOwnTileObjectAtLeastOnce(id);
}

}  // namespace qm
