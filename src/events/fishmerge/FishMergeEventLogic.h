#pragma once

#include <optional>
#include <utility>

#include "core/Event.h"
#include "data/savedata/events/FishMergeSaveRecord.h"
#include "data/types/LiveOpsTypes.h"
#include "logic/RuleObject.h"

namespace qm {

struct FishMergeLevelData;

/// The fish merge: a token nets a small fish, two equal fish make a larger one, and the first of each large size pays.
/// Reading never creates progress.
class FishMergeEventLogic final : public RuleObject {
public:
    static constexpr int EventIndex = LiveOpsEventIds::FishMerge;
    static constexpr int FirstRewardLevel = FishMergeSaveRecord::FirstRewardLevel;
    static constexpr int FinalLevel = FishMergeSaveRecord::FinalLevel;

    /// Both give the cell. A swap raises nothing: the board animates that by itself.
    Event<int> OnSpawnedFromNet;
    Event<int> OnCellChanged;
    /// The emptied cell, the target cell and the new level.
    Event<int, int, int> OnMerged;
    Event<int> OnLevelReached;
    Event<int, const GameItem&> OnLevelRewardGranted;

    const FishMergeLevelData* FindLevelData(int level) const;
    int GetMaxLevel() const;
    /// The level of the fish there; 0 for none.
    int GetCell(int index) const;
    int GetCell(int x, int y) const;
    int GetMaxLevelReached() const;
    bool HasEmptyCell() const;
    /// The first two neighbours that could merge, for a hint.
    std::optional<std::pair<int, int>> TryFindMergeableAdjacentPair() const;

    bool CanSpawnFromNet() const;
    /// The cell that received the fish.
    std::optional<int> SpawnFromNet();
    bool TryMove(int fromIndex, int toIndex);
    bool TrySwap(int fromIndex, int toIndex);
    /// The two need not be neighbours.
    bool TryMerge(int fromIndex, int toIndex);
    void SetCellForDebug(int index, int level);

private:
    void TryGrantReward(FishMergeSaveRecord& board, int level);
};

}  // namespace qm
