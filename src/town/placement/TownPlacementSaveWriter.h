#pragma once

#include <memory>

#include "data/gamedata/rows/TileObjectData.h"

namespace qm {

class PlayerSaveData;
struct TownTilePlacementSaveRecord;

/// Turns an object that was put on the map into save data. The caller marks the save dirty.
namespace TownPlacementSaveWriter {

/// For a newly acquired object, which starts at level 1 and earns its score. A floor does neither.
std::shared_ptr<TownTilePlacementSaveRecord> AppendPlacement(PlayerSaveData& save, int tileObjectId, Vec3Int originCell,
                                                             bool isFlipped, TileObjectLayer layer, int paletteId);
/// The same for one that may be coming back to the town, and then has its old level and earns nothing.
std::shared_ptr<TownTilePlacementSaveRecord> AppendOrRestorePlacement(PlayerSaveData& save, int tileObjectId,
                                                                      Vec3Int originCell, TileObjectLayer layer,
                                                                      int paletteId);
/// Gives the record the level that a pending reward has kept for its kind, and uses that level up.
bool TryRestoreGrowthSnapshot(PlayerSaveData& save, TownTilePlacementSaveRecord& record);

}  // namespace TownPlacementSaveWriter
}  // namespace qm
