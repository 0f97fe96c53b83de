#pragma once

#include <functional>
#include <memory>
#include <span>

namespace qm {

struct TownTilePlacementSaveRecord;

/// Decides whether an event's alternative mission slot asks for facility upgrades, which a town that is nearly built
/// up could no longer deliver.
namespace AlternativeMissionSlotLogic {

inline constexpr float AverageLevelThreshold = 10;
inline constexpr int UpgradableMinMaxLevel = 2;

/// 0 when nothing that is placed can be upgraded.
float CalculateUpgradableAverageLevel(std::span<const std::shared_ptr<TownTilePlacementSaveRecord>> placements,
                                      const std::function<int(int tileObjectId)>& maxLevelResolver);
constexpr bool IsRepairSlot(float averageLevel) {
    return averageLevel > AverageLevelThreshold;
}
/// For the player's own town.
bool IsRepairSlotNow();

}  // namespace AlternativeMissionSlotLogic
}  // namespace qm
