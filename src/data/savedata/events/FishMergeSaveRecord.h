#pragma once

#include <vector>

#include "data/savedata/events/ILiveOpsEventProgress.h"

namespace qm {

/// Progress in the fish merge: the board, and the levels reached and paid.
struct FishMergeSaveRecord final : ILiveOpsEventProgress {
    static constexpr int BoardWidth = 7;
    static constexpr int BoardHeight = 5;
    static constexpr int BoardCellCount = BoardWidth * BoardHeight;
    static constexpr int FirstRewardLevel = 4;
    static constexpr int FinalLevel = 8;

    std::vector<int> BoardCells = std::vector<int>(BoardCellCount);  ///< Fish levels, row by row; 0 is empty.
    int ClaimedLevelsMask = 0;
    int MaxLevelReached = 0;

    static constexpr int CellIndex(int x, int y) { return x + y * BoardWidth; }

    // Cells off the board read as empty and ignore what is put in them.
    int GetCell(int index) const;
    int GetCell(int x, int y) const;
    void SetCell(int index, int level);
    void SetCell(int x, int y, int level);

    /// -1 on a full board.
    int FindFirstEmptyIndex() const;
    bool HasEmptyCell() const { return FindFirstEmptyIndex() >= 0; }
    int CountCellsOfLevel(int level) const;
    int GetMaxLevelOnBoard() const;

    bool IsLevelClaimed(int level) const { return StageMask::Has(ClaimedLevelsMask, level); }
    void MarkLevelClaimed(int level) { StageMask::Add(ClaimedLevelsMask, level); }

    void EnsureDefaults() override;
    std::vector<GameItem> CollectMissedRewards() const override;
    void MarkRewardsCollected() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
