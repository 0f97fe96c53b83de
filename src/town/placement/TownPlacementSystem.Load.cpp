/*
 * Fills the town when its scene starts, either from a render source that is not interactive or
 * from the player's own save, and swaps previews for real objects when a region is unlocked. A
 * saved object that no longer fits is first moved to a near free cell if it overlaps another, and
 * failing that may leave the list for the pending rewards. Placements made while loading leave the
 * navigation mesh alone, and Start builds it once after them.
 */
#include <algorithm>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/navigation/NavSurface.h"
#include "framework/core/SceneServices.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "town/land/TownRegionController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/scene/ITownRenderSource.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {
namespace {

using Record = TownTilePlacementSaveRecord;

/// While the town loads, the navigation mesh is built once at the end.
constexpr PlacementOptions Loading{.RebuildNavMesh = false};

Vec3Int CellOf(const Record& record) {
    return {record.CellX, record.CellY, 0};
}

/// Whether the record is to leave the town's list.
bool MigrateFailedPlacement(PlayerSaveData& save, const Record& record) {
    // An object that is no region preset, or whose id has no row, goes back to the player as a
    // pending reward. A preset is never given as a reward: it is dropped if the list holds another
    // of its id and otherwise kept.
    const int id = record.TileObjectId;
    const std::string subject = fmt::format("Id={}, Cell=({},{})", id, record.CellX, record.CellY);
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(id);
    if (!row || row->Type != TileObjectType::RegionPreset) {
        save.PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, id);
        Log::Info("[TownPlacementSystem] Migrated tile to pending rewards. {}", subject);
        return true;
    }
    // The caller erases each record before asking about the next, so the count falls as it goes.
    // If two records of one preset both fail, the first sees 2 and is dropped, while the second
    // sees 1 and stays.
    if (std::ranges::count(save.PlacedTiles(), id, &Record::TileObjectId) > 1) {
        Log::Error("[TownPlacementSystem] Removed duplicate RegionPreset entry from PlacedTiles. {}", subject);
        return true;
    }
    Log::Error("[TownPlacementSystem] RegionPreset placement failed but kept in PlacedTiles for retry. {}", subject);
    return false;
}

void MigrateFailedPlacementsToPendingRewards(PlayerSaveData& save, const RecordList<Record>& failed, int attempted) {
    // This comes before any record is touched, so a skipped migration leaves the list whole for
    // the next start.
    if (TownPlacementMigrationPolicy::ShouldSkipMigration(attempted, static_cast<int>(failed.size()))) {
        Log::Error(
            "[TownPlacementSystem] 저장 배치 {}건이 전부 실패했습니다 — 개별 배치 문제가 아니라 "
            "타일맵/지역 준비 상태 문제로 보고 펜딩 이관을 건너뜁니다(세이브 보존). 다음 부팅에서 재시도됩니다.",
            attempted);
        return;
    }
    size_t removed = 0;
    for (const auto& record : failed) {
        // The comparison is between pointers, so this takes out just this record and not another
        // with the same values.
        if (MigrateFailedPlacement(save, *record)) removed += std::erase(save.PlacedTiles(), record);
    }
    if (removed > 0) save.MarkDirty();
}

/// Of the record that the purchase of a region has just written.
std::string InstanceIdOf(const RegionPresetTileData& preset) {
    if (const PlayerSaveData* save = FindCurrentSave()) {
        for (const auto& record : save->PlacedTiles()) {
            // The cell alone would not do, since a floor and an object can have records at the
            // same cell.
            const bool standsThere = record->CellX == preset.GridX && record->CellY == preset.GridY;
            if (standsThere && record->TileObjectId == preset.TileObjectId) return record->InstanceId;
        }
    }
    return {};
}

}  // namespace

void TownPlacementSystem::Start() {
    // The regions are set up before anything is placed, because CanPlace refuses cells that carry
    // a region block tile.
    if (_regionController) {
        _regionController->EnsureInitialized();
        _regionController->OnRegionUnlocked.Subscribe(this, &TownPlacementSystem::HandleRegionUnlocked);
    }
    // With a source that is not interactive, the save's placements are neither loaded nor
    // migrated.
    if (const auto source = SceneServices::TryGet<ITownRenderSource>(); source && !source->IsInteractive()) {
        LoadPlacementsFromSource(*source);
    } else if (PlayerSaveData* save = FindCurrentSave()) {
        LoadLocalPlacements(*save);
    }
    if (_surface2D) _surface2D->Build();
    _isLoaded = true;
}

void TownPlacementSystem::LoadPlacementsFromSource(const ITownRenderSource& source) {
    for (const TownTilePlacement& tile : source.PlacedTiles()) {
        // Colour and level travel with the tile, as its instance id need not be known to the
        // current save. A tile that fails is logged and left out.
        if (TryPlace({tile.TileObjectId, tile.Cell, tile.IsFlipped, tile.InstanceId, tile.ColorRef, tile.Level},
                     Loading))
            continue;
        Log::Warning("[TownPlacementSystem] Failed to place visit tile object. Id={}, Cell=({},{})", tile.TileObjectId,
                     tile.Cell.x, tile.Cell.y);
    }
}

void TownPlacementSystem::LoadLocalPlacements(PlayerSaveData& save) {
    // This precedes the copy below, so that any record it adds is placed in the same pass.
    RegionUnlockLogic::EnsureRegionPresetTiles(save);

    int attempted = 0;
    RecordList<Record> failed;
    // The loop walks a copy, so a change to the save's list while objects are placed or relocated
    // cannot upset it.
    for (const auto& record : RecordList<Record>(save.PlacedTiles())) {
        // Such a record stays in the list, but does not count as an attempt and so does not affect
        // the migration policy.
        if (record->TileObjectId <= 0) continue;
        ++attempted;
        if (TryPlaceRecord(*record, CellOf(*record)) || TryRelocateOverlappingSavedPlacement(save, *record)) continue;
        Log::Warning("[TownPlacementSystem] Failed to place saved tile object. Id={}, Cell=({},{}), Flipped={}",
                     record->TileObjectId, record->CellX, record->CellY, record->IsFlipped);
        failed.push_back(record);
    }
    MigrateFailedPlacementsToPendingRewards(save, failed, attempted);
    // Previews come last, so that saved objects have the first claim on the cells.
    SpawnRegionPresetPreviews(save);
}

// The cell is a parameter of its own so that a relocation can try another one before the record
// changes. No level is passed; TryPlace finds it in the save through the instance id.
bool TownPlacementSystem::TryPlaceRecord(const Record& record, Vec3Int originCell) {
    return TryPlace({record.TileObjectId, originCell, record.IsFlipped, record.InstanceId, record.ColorRef()}, Loading);
}

bool TownPlacementSystem::TryRelocateOverlappingSavedPlacement(PlayerSaveData& save, Record& record) {
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(record.TileObjectId);
    const Vec3Int from = CellOf(record);
    const Vec2Int size = TileObjectFootprintUtils::GetFootprintSize(row, record.IsFlipped);
    // Only an overlap is cured by moving. A record refused for another reason, such as missing
    // ground, is left to the migration.
    if (!row || !_occupancy.HasAnyOccupiedCell(row->Layer, from, size)) return false;

    const auto fits = [&](Vec3Int cell) { return CanPlace(row->Layer, cell, size); };
    const auto to = TilePlacementNearestCellSearch::TryFind(from, GroundCellBounds(), fits);
    if (!to || !TryPlaceRecord(record, *to)) {
        Log::Error(
            "[TownPlacementSystem] Saved tile overlaps another placement, but no valid relocation cell exists. Id={}, "
            "Cell=({},{}), Size=({},{})",
            record.TileObjectId, from.x, from.y, size.x, size.y);
        return false;
    }
    // The record takes its new cell only now that the object stands there, so a failed attempt
    // leaves the saved cell as it was.
    save.Town().TryRelocatePlacement(record, to->x, to->y);
    Log::Warning("[TownPlacementSystem] Relocated overlapping saved tile. Id={}, From=({},{}), To=({},{}), Flipped={}",
                 record.TileObjectId, from.x, from.y, to->x, to->y, record.IsFlipped);
    return true;
}

void TownPlacementSystem::SpawnRegionPresetPreviews(const PlayerSaveData& save) {
    for (const auto& [regionIndex, presets] : GameDataContainer::RegionPresetTilesByRegionId()) {
        if (save.HasUnlockedRegion(regionIndex)) continue;
        for (const RegionPresetTileData& preset : presets) {
            const Vec3Int cell(preset.PreviewGridX, preset.PreviewGridY, 0);
            // Force waives the ground and region checks that a locked region could fail. Without
            // an instance id the preview has no link to the save.
            if (TryPlace({preset.TileObjectId, cell, false, {}, {}}, {.RebuildNavMesh = false, .Force = true})) {
                _visualSystem->SetGrayscale(TileObjectLayer::Object, cell, 1);
            }
        }
    }
}

void TownPlacementSystem::HandleRegionUnlocked(int regionIndex) {
    const auto* presets = GameDataContainer::RegionPresetTilesByRegionId().Find(regionIndex);
    if (!presets) return;
    for (const RegionPresetTileData& preset : *presets) {
        const Vec3Int cell(preset.GridX, preset.GridY, 0);
        // A preview on the object's real cell simply becomes the object, by losing its gray and
        // gaining an instance id. One shown elsewhere is removed first and placed anew at the real
        // cell.
        if (preset.HasSeparatePreviewCell()) {
            TryRemoveAtCell({preset.PreviewGridX, preset.PreviewGridY, 0});
            if (!TryPlaceByIndex(preset.TileObjectId, cell)) {
                Log::Error(
                    "[TownPlacementSystem] 해금 전환 배치 실패 — Id={}, Cell=({},{}). 실좌표가 점유됐는지 확인하세요.",
                    preset.TileObjectId, cell.x, cell.y);
                continue;
            }
        }
        _visualSystem->SetGrayscale(TileObjectLayer::Object, cell, 0);
        AssignTileInstanceId(GameDataContainer::GetTileObjectLayer(preset.TileObjectId), cell, InstanceIdOf(preset));
    }
}

}  // namespace qm
