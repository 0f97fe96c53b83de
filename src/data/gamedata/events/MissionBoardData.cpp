/*
 * Decides which mission of a shared slot is shown: the chosen one once its index is 1 or more,
 * else the fallback, while a mission alone in its slot is always visible.
 */
#include "data/gamedata/events/MissionBoardData.h"

#include <algorithm>

namespace qm::OtterClapPartyMissionSlots {

bool IsAlternativeSlot(StageRows rows, int slot) {
    return std::ranges::count(rows, slot, &OtterClapPartyMissionData::SlotIndex) > 1;
}

int FindFallbackMissionIndex(StageRows rows, int slot, std::optional<OtterClapPartyMissionType> preferredType) {
    std::optional<int> preferred;
    std::optional<int> lowest;
    for (const OtterClapPartyMissionData& row : rows) {
        if (row.SlotIndex != slot) continue;
        // Overwrites earlier matches, so the last in row order wins: indices 7, 5, 6 with 7 and 5
        // preferred give 5. An empty preferredType equals no row's type, which leaves the lowest
        // index.
        if (row.MissionType == preferredType) preferred = row.Index;
        lowest = std::min(row.Index, lowest.value_or(row.Index));
    }
    return preferred.value_or(lowest.value_or(0));
}

bool IsVisible(StageRows rows, const OtterClapPartyMissionData& row, int chosenMissionIndex,
               std::optional<OtterClapPartyMissionType> previewType) {
    if (!IsAlternativeSlot(rows, row.SlotIndex)) return true;
    if (chosenMissionIndex >= 1) return row.Index == chosenMissionIndex;
    return row.Index == FindFallbackMissionIndex(rows, row.SlotIndex, previewType);
}

}  // namespace qm::OtterClapPartyMissionSlots
