/*
 * Holds the rules of the merge board on top of the stored FishMergeSaveRecord. Queries go through
 * StoredBoard, which may find no record, while plays go through BoardForPlay, which can create
 * one. Each accepted play changes the record, marks the save dirty and only then raises its
 * events, so a listener that reads the save sees the finished change; TrySwap raises none. A merge
 * ends in TryGrantReward, which pays a level once and can complete the event.
 */
#include "events/fishmerge/FishMergeEventLogic.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/FishMergeData.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"

namespace qm {
namespace {

using Board = FishMergeSaveRecord;

std::shared_ptr<const Board> StoredBoard() {
    return GameLogic::LiveOpsEvent().FindProgress<Board>(FishMergeEventLogic::EventIndex);
}

std::shared_ptr<Board> BoardForPlay() {
    return GameLogic::LiveOpsEvent().GetOrCreateProgress<Board>(FishMergeEventLogic::EventIndex);
}

// Two empty cells are equal too, so the lower bound keeps 0 and 0 from merging. Fish of the final
// level have nothing above them.
bool CanMerge(int level, int otherLevel) {
    return level == otherLevel && level >= 1 && level < Board::FinalLevel;
}

}  // namespace

QM_RULE_OBJECT(FishMergeEventLogic, FishMerge);

const FishMergeLevelData* FishMergeEventLogic::FindLevelData(int level) const {
    return GameDataContainer::FishMergeLevelsByLevel().Find(level);
}

int FishMergeEventLogic::GetMaxLevel() const {
    return HighestKey(GameDataContainer::FishMergeLevelsByLevel());
}

int FishMergeEventLogic::GetCell(int index) const {
    const auto board = StoredBoard();
    return board ? board->GetCell(index) : 0;
}

int FishMergeEventLogic::GetCell(int x, int y) const {
    const auto board = StoredBoard();
    return board ? board->GetCell(x, y) : 0;
}

int FishMergeEventLogic::GetMaxLevelReached() const {
    const auto board = StoredBoard();
    return board ? std::max(board->MaxLevelReached, board->GetMaxLevelOnBoard()) : 0;
}

bool FishMergeEventLogic::HasEmptyCell() const {
    const auto board = StoredBoard();
    // No record counts as room: otherwise the first net would be refused before SpawnFromNet could
    // create the record.
    return !board || board->HasEmptyCell();
}

std::optional<std::pair<int, int>> FishMergeEventLogic::TryFindMergeableAdjacentPair() const {
    const auto board = StoredBoard();
    for (int cell = 0; board && cell < Board::BoardCellCount; ++cell) {
        // With a width of 7, cell 9 is x 2, y 1. Looking right and down is enough, because a pair
        // to the left or above was already tested from its other cell.
        const int x = cell % Board::BoardWidth, y = cell / Board::BoardWidth, level = board->GetCell(cell);
        if (CanMerge(level, board->GetCell(x + 1, y))) return std::pair(cell, Board::CellIndex(x + 1, y));
        if (CanMerge(level, board->GetCell(x, y + 1))) return std::pair(cell, Board::CellIndex(x, y + 1));
    }
    return std::nullopt;
}

bool FishMergeEventLogic::CanSpawnFromNet() const {
    const LiveOpsEventLogic& frame = GameLogic::LiveOpsEvent();
    return frame.IsParticipationAllowed(EventIndex) && HasEmptyCell() && frame.GetTokenAmount(EventIndex) > 0;
}

std::optional<int> FishMergeEventLogic::SpawnFromNet() {
    LiveOpsEventLogic& frame = GameLogic::LiveOpsEvent();
    const auto board = frame.IsParticipationAllowed(EventIndex) ? BoardForPlay() : nullptr;
    // The token is spent last, after the other checks have passed, so a full board costs nothing.
    if (!board || !board->HasEmptyCell() || !frame.SpendToken(EventIndex, 1)) return std::nullopt;

    const int cell = board->FindFirstEmptyIndex();
    board->SetCell(cell, 1);
    board->MaxLevelReached = std::max(board->MaxLevelReached, 1);
    LiveOpsEventLogic::MarkDirty();
    // Raised before OnCellChanged, so the window can mark the cell as in flight and ignore the
    // change that follows.
    OnSpawnedFromNet.Raise(cell);
    OnCellChanged.Raise(cell);
    return cell;
}

bool FishMergeEventLogic::TryMove(int fromIndex, int toIndex) {
    const auto board = fromIndex != toIndex ? BoardForPlay() : nullptr;
    // An off-board target must be refused, since the swap below indexes the cells directly.
    const bool isOnBoard = toIndex >= 0 && toIndex < Board::BoardCellCount;
    if (!board || board->GetCell(fromIndex) == 0 || !isOnBoard || board->GetCell(toIndex) != 0) return false;
    std::swap(board->BoardCells[fromIndex], board->BoardCells[toIndex]);
    LiveOpsEventLogic::MarkDirty();
    OnCellChanged.Raise(fromIndex);
    OnCellChanged.Raise(toIndex);
    return true;
}

bool FishMergeEventLogic::TrySwap(int fromIndex, int toIndex) {
    const auto board = fromIndex != toIndex ? BoardForPlay() : nullptr;
    if (!board || board->GetCell(fromIndex) == 0 || board->GetCell(toIndex) == 0) return false;
    std::swap(board->BoardCells[fromIndex], board->BoardCells[toIndex]);
    LiveOpsEventLogic::MarkDirty();
    return true;
}

bool FishMergeEventLogic::TryMerge(int fromIndex, int toIndex) {
    const auto board = fromIndex != toIndex ? BoardForPlay() : nullptr;
    if (!board || !CanMerge(board->GetCell(fromIndex), board->GetCell(toIndex))) return false;

    // Two fish of level 3 leave fromIndex at 0 and toIndex at 4. The comparison is made before
    // MaxLevelReached rises, because OnLevelReached still depends on it further down.
    const int level = board->GetCell(fromIndex) + 1;
    const bool isNewHighest = level > board->MaxLevelReached;
    board->SetCell(fromIndex, 0);
    board->SetCell(toIndex, level);
    if (isNewHighest) board->MaxLevelReached = level;
    LiveOpsEventLogic::MarkDirty();
    OnCellChanged.Raise(fromIndex);
    OnCellChanged.Raise(toIndex);
    OnMerged.Raise(fromIndex, toIndex, level);
    if (isNewHighest) OnLevelReached.Raise(level);
    TryGrantReward(*board, level);
    return true;
}

// Called after each merge, so another fish of a level already paid stops at the claim check. The
// claim is marked before OnLevelRewardGranted, which lets listeners read it as claimed; completion
// follows only after they have returned.
void FishMergeEventLogic::TryGrantReward(Board& board, int level) {
    const FishMergeLevelData* row = FindLevelData(level);
    if (level < FirstRewardLevel || board.IsLevelClaimed(level) || !row || !row->HasReward()) return;
    LiveOpsEventLogic::GrantReward(EventIndex, row->Reward());
    board.MarkLevelClaimed(level);
    LiveOpsEventLogic::MarkDirty();
    OnLevelRewardGranted.Raise(level, row->Reward());
    LiveOpsEventLogic::TrackStageReach(EventIndex, level, row->Reward());
    if (level == FinalLevel) GameLogic::LiveOpsEvent().MarkEventCompleted(EventIndex);
}

// Sets a level without a token, a merge event or a reward. MaxLevelReached can only rise here.
void FishMergeEventLogic::SetCellForDebug(int index, int level) {
    const auto board = BoardForPlay();
    if (!board) return;
    board->SetCell(index, level);
    board->MaxLevelReached = std::max(board->MaxLevelReached, level);
    LiveOpsEventLogic::MarkDirty();
    OnCellChanged.Raise(index);
}

}  // namespace qm
