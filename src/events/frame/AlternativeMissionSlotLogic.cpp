/*
 * Averages the levels of the placed tiles that can be upgraded, and holds the current save's
 * average against the repair threshold.
 */
#include "events/frame/AlternativeMissionSlotLogic.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm::AlternativeMissionSlotLogic {

float CalculateUpgradableAverageLevel(std::span<const std::shared_ptr<TownTilePlacementSaveRecord>> placements,
                                      const std::function<int(int)>& maxLevelResolver) {
    int64_t sum = 0, count = 0;
    for (const auto& placement : placements) {
        if (maxLevelResolver(placement->TileObjectId) < UpgradableMinMaxLevel) continue;
        // A level below 1 counts as 1, so levels 0, 5 and 12 give 18 / 3 = 6.
        sum += std::max(1, placement->Level);
        ++count;
    }
    return count == 0 ? 0 : static_cast<float>(sum) / static_cast<float>(count);
}

bool IsRepairSlotNow() {
    const PlayerSaveData* save = FindCurrentSave();
    // No save means no repair slot.
    return save &&
           IsRepairSlot(CalculateUpgradableAverageLevel(save->PlacedTiles(), GameDataContainer::GetTileObjectMaxLevel));
}

}  // namespace qm::AlternativeMissionSlotLogic
