/*
 * Writes the save record of an object that was placed, and settles whether the object counts as
 * new. Both append functions add the record first and then, for the object layer only, either
 * welcome it as new or give it back the level kept in a pending reward.
 */
#include "town/placement/TownPlacementSaveWriter.h"

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"

namespace qm::TownPlacementSaveWriter {
namespace {

using Record = TownTilePlacementSaveRecord;

// The returned pointer is the very record in the save's list, so a later change to it is a change
// to the save.
std::shared_ptr<Record> Append(PlayerSaveData& save, int tileObjectId, Vec3Int cell, bool isFlipped, int paletteId) {
    const auto record = std::make_shared<Record>(tileObjectId, cell.x, cell.y, isFlipped);
    record->PaletteId = paletteId;
    save.PlacedTiles().push_back(record);
    return record;
}

// Runs after Append, so that the record with this InstanceId is already in the save.
void WelcomeNewObject(PlayerSaveData& save, const Record& record) {
    GameLogic::MoleWorkshop().EnsurePlacementInitialized(save, record.InstanceId);
    WeeklyScoreLogic::AddTileObjectAcquireScore(save, record.TileObjectId, ServerTimeProvider::UtcNow());
}

}  // namespace

std::shared_ptr<Record> AppendPlacement(PlayerSaveData& save, int tileObjectId, Vec3Int originCell, bool isFlipped,
                                        TileObjectLayer layer, int paletteId) {
    const auto record = Append(save, tileObjectId, originCell, isFlipped, paletteId);
    if (layer == TileObjectLayer::Object) WelcomeNewObject(save, *record);
    return record;
}

std::shared_ptr<Record> AppendOrRestorePlacement(PlayerSaveData& save, int tileObjectId, Vec3Int originCell,
                                                 TileObjectLayer layer, int paletteId) {
    const auto record = Append(save, tileObjectId, originCell, false, paletteId);
    // A floor never looks for a snapshot, and a restored object skips the score.
    if (layer == TileObjectLayer::Object && !TryRestoreGrowthSnapshot(save, *record)) WelcomeNewObject(save, *record);
    return record;
}

bool TryRestoreGrowthSnapshot(PlayerSaveData& save, Record& record) {
    const auto reward = save.PendingRewardsDomain().FindGrowthSnapshot(GameItemType::TileObject, record.TileObjectId);
    if (!reward) return false;
    record.Level = reward->Level;
    record.State = TileObjectState::Active;
    // Clearing it makes one snapshot serve one object: of two placed in turn, the first gets the
    // kept level and the second is welcomed as new.
    reward->ClearGrowthSnapshot();
    Log::Info("[TownEdit] 매입 취소 반환분 성장 복원 — tileObjectId={}, Lv={}", record.TileObjectId, record.Level);
    return true;
}

}  // namespace qm::TownPlacementSaveWriter
