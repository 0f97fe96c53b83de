/*
 * Reads and writes the board as a flat list of levels and works out which level rewards are still
 * owed. Access by coordinates goes through the index overloads, so both bounds checks apply.
 * Missed rewards must be collected before they are marked, since marking claims every level of the
 * table that the mask can hold.
 */
#include "data/savedata/events/FishMergeSaveRecord.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/FishMergeData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

// Each axis needs its own check: x = 7, y = 0 would give index 7, which is a real cell at the
// start of the second row.
bool IsOnBoard(int x, int y) {
    return x >= 0 && x < FishMergeSaveRecord::BoardWidth && y >= 0 && y < FishMergeSaveRecord::BoardHeight;
}

}  // namespace

int FishMergeSaveRecord::GetCell(int index) const {
    return index >= 0 && index < std::ssize(BoardCells) ? BoardCells[index] : 0;
}

int FishMergeSaveRecord::GetCell(int x, int y) const {
    return IsOnBoard(x, y) ? GetCell(CellIndex(x, y)) : 0;
}

void FishMergeSaveRecord::SetCell(int index, int level) {
    if (index >= 0 && index < std::ssize(BoardCells)) BoardCells[index] = std::max(level, 0);
}

void FishMergeSaveRecord::SetCell(int x, int y, int level) {
    if (IsOnBoard(x, y)) SetCell(CellIndex(x, y), level);
}

int FishMergeSaveRecord::FindFirstEmptyIndex() const {
    const auto empty = std::ranges::find(BoardCells, 0);
    return empty == BoardCells.end() ? -1 : static_cast<int>(empty - BoardCells.begin());
}

int FishMergeSaveRecord::CountCellsOfLevel(int level) const {
    // Level 0 stands for an empty cell, so empty cells are not counted as fish.
    return level < 1 ? 0 : static_cast<int>(std::ranges::count(BoardCells, level));
}

int FishMergeSaveRecord::GetMaxLevelOnBoard() const {
    return BoardCells.empty() ? 0 : std::ranges::max(BoardCells);
}

void FishMergeSaveRecord::EnsureDefaults() {
    BoardCells.resize(BoardCellCount);
    for (int& level : BoardCells) RaiseToZero(level);
    RaiseToZero(ClaimedLevelsMask, MaxLevelReached);
}

std::vector<GameItem> FishMergeSaveRecord::CollectMissedRewards() const {
    // The board may hold a higher level than the stored maximum, so the larger one counts. Level
    // 32 and up have no bit in the mask and would read as unclaimed every time, hence the cap.
    const int topLevel = std::min(std::max(MaxLevelReached, GetMaxLevelOnBoard()), StageMask::MaxNumber);
    std::vector<GameItem> rewards;
    for (int level = 1; level <= topLevel; ++level) {
        const auto* row = GameDataContainer::FishMergeLevelsByLevel().Find(level);
        if (row && row->HasReward() && !IsLevelClaimed(level)) rewards.push_back(row->Reward());
    }
    return rewards;
}

void FishMergeSaveRecord::MarkRewardsCollected() {
    for (const auto& [level, row] : GameDataContainer::FishMergeLevelsByLevel()) MarkLevelClaimed(level);
}

}  // namespace qm
