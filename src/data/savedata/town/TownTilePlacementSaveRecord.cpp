/*
 * Builds placements with a fresh instance id, copies colours into them part by part, and on repair
 * fills in a missing id and turns the retired state 1 into Active.
 */
#include "data/savedata/town/TownTilePlacementSaveRecord.h"

#include "core/Random.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

/// Objects could once break down; saves of that time still say so.
constexpr auto LegacyBrokenState = static_cast<TileObjectState>(1);

}  // namespace

TownTilePlacementSaveRecord::TownTilePlacementSaveRecord(int tileObjectId, int cellX, int cellY, bool isFlipped)
    : InstanceId(NewId()), TileObjectId(tileObjectId), CellX(cellX), CellY(cellY), IsFlipped(isFlipped) {}

void TownTilePlacementSaveRecord::SetColorRef(const PaintColorRef& color) {
    PaletteId = color.PaletteIndex;
    ColorRandomSeed = color.RandomSeed;
    ColorRandomChannels = color.RandomChannels;
}

void TownTilePlacementSaveRecord::EnsureDefaults() {
    // FindPlacement refuses an empty id, so without one the placement could not be looked up.
    if (InstanceId.empty()) InstanceId = NewId();
    if (State == LegacyBrokenState) State = TileObjectState::Active;
    RaiseToZero(UpgradeEndAt);
}

}  // namespace qm
