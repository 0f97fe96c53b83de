#pragma once

#include <vector>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// How far the player has come: the puzzle level and the tutorials done.
class ProgressSaveDomain final : public SaveDomainBase {
public:
    ProgressSaveDomain() : SaveDomainBase(SaveDomain::Progress) {}

    /// Far beyond any town: a stored level above it is damage, and so capped that no sum over levels can overflow.
    static constexpr int MaxStoredLevel = 1'000'000;

    /// The next level to play.
    int Level() const { return _level; }
    void SetLevel(int value) { SetValue(_level, value); }

    const std::vector<int>& CompletedTutorialIndices() const { return _completedTutorialIndices; }
    void SetCompletedTutorialIndices(std::vector<int> value) { Replace(_completedTutorialIndices, std::move(value)); }
    bool HasCompletedTutorial(int tutorialIndex) const;
    bool TryMarkTutorialCompleted(int tutorialIndex);

    bool IsTutorialIndexShiftedAfterAdoptRemoval() const { return _isTutorialIndexShiftedAfterAdoptRemoval; }
    void SetIsTutorialIndexShiftedAfterAdoptRemoval(bool value) { _isTutorialIndexShiftedAfterAdoptRemoval = value; }

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    void MigrateTutorialIndicesAfterAdoptRemoval();

    int _level = 0;
    std::vector<int> _completedTutorialIndices;
    bool _isTutorialIndexShiftedAfterAdoptRemoval = false;
};

}  // namespace qm
