/*
 * Records which tutorials are done and repairs loaded progress. TryMarkTutorialCompleted announces
 * a change only for an index that was not yet listed. InitializeRuntimeState moves old tutorial
 * indices to their present numbers, then drops invalid ones and brings the level and the unpaid
 * amounts into range.
 */
#include "data/savedata/player/ProgressSaveDomain.h"

#include <algorithm>

#include "data/savedata/RecordUtils.h"

namespace qm {

bool ProgressSaveDomain::HasCompletedTutorial(int tutorialIndex) const {
    return tutorialIndex > 0 && ListHas(_completedTutorialIndices, tutorialIndex);
}

bool ProgressSaveDomain::TryMarkTutorialCompleted(int tutorialIndex) {
    if (tutorialIndex <= 0 || !AddUnique(_completedTutorialIndices, tutorialIndex)) return false;
    RaiseChanged();
    return true;
}

void ProgressSaveDomain::InitializeRuntimeState() {
    // The flag keeps this from running twice: a second pass would erase the tutorial that has
    // since taken index 3.
    if (!_isTutorialIndexShiftedAfterAdoptRemoval) MigrateTutorialIndicesAfterAdoptRemoval();
    std::erase_if(_completedTutorialIndices, [](int index) { return index < 1; });
    KeepLastOfDuplicates(_completedTutorialIndices);
    _level = std::clamp(_level, 1, MaxStoredLevel);
    if (_unpaidLevelClear) {
        UnpaidLevelClearSaveRecord& unpaid = *_unpaidLevelClear;
        unpaid.Coins = std::max(unpaid.Coins, 0);
        unpaid.SeasonExp = std::max(unpaid.SeasonExp, 0);
        for (auto& [index, amount] : unpaid.Tokens) amount = std::max(amount, 0);
    }
}

void ProgressSaveDomain::MigrateTutorialIndicesAfterAdoptRemoval() {
    // The adoption tutorial was retired, and the two that followed it each moved up a place.
    constexpr int RetiredIndex = 3;
    constexpr int LastShiftedIndex = 5;
    std::erase(_completedTutorialIndices, RetiredIndex);
    // Index 3 has to be gone before the shift, since 4 takes its place: {1, 3, 4, 5, 6} ends as
    // {1, 3, 4, 6}.
    for (int& index : _completedTutorialIndices) {
        if (index > RetiredIndex && index <= LastShiftedIndex) --index;
    }
    std::ranges::sort(_completedTutorialIndices);
    _isTutorialIndexShiftedAfterAdoptRemoval = true;
}

}  // namespace qm
