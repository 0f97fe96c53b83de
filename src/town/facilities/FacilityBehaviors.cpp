/*
 * Ties two tile objects to their feature types and hands their taps to TownFacilityEntry, which
 * opens the matching window.
 */
#include "town/facilities/FacilityBehaviors.h"

#include "logic/GameConstants.h"
#include "town/bubbles/FacilityBubbles.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

QM_COMPONENT(TileObject4001CodexBookBehavior);
QM_COMPONENT(TileObject4004TownHallBehavior);

TileObject4001CodexBookBehavior::TileObject4001CodexBookBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::CodexBookTileObjectId, .Feature = FeatureType::CodexBook}) {}

void TileObject4001CodexBookBehavior::OnRefresh(const PlayerSaveData*, bool isUnlocked, bool) {
    if (!isUnlocked) return DespawnBubble();
    // Read before EnsureBubbleSpawned, because afterwards a fresh bubble can't be told from one
    // that was already up. CodexBubble is therefore bound once per spawned bubble and not on each
    // refresh; a lock despawns the bubble, so the next unlock binds the new one.
    const bool isNew = !SpawnedBubble();
    if (const auto bubble = EnsureBubbleSpawned(); bubble && isNew) {
        if (const auto codex = bubble->GetComponent<CodexBubble>()) codex->Bind();
    }
}

void TileObject4001CodexBookBehavior::OpenCodexBookWindow() {
    TownFacilityEntry::OpenCodexBook();
}

TileObject4004TownHallBehavior::TileObject4004TownHallBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::TownHallTileObjectId, .Feature = FeatureType::TownHall}) {}

void TileObject4004TownHallBehavior::OnTileTapped() {
    TownFacilityEntry::OpenTownHall();
}

}  // namespace qm
