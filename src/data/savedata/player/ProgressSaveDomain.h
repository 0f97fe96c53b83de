#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/OrderedMap.h"
#include "data/savedata/SaveDomain.h"

namespace qm {

/// What a cleared level earned and has not been paid yet. It is written with the raised level and stays until the
/// result card pays it, so that quitting or dying on the card loses nothing; a start pays one that it finds. It also
/// stands for the clear's step of the win streak and its level played on each event's missions.
struct UnpaidLevelClearSaveRecord {
    int Level = 0;
    /// Before any ad, until the card's ad pays out: then the raised coins.
    int Coins = 0;
    /// The cat credited with the coins; empty where none is.
    std::string CatInstanceId;
    int SeasonExp = 0;
    /// Each paying event's tokens before any ad, by event index.
    OrderedMap<int, int> Tokens;
    /// The card's ad has paid out: each event pays its boosted tokens in place of these.
    bool IsAdBoosted = false;

    void Describe(JsonFields& fields);
};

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

    const std::optional<UnpaidLevelClearSaveRecord>& UnpaidLevelClear() const { return _unpaidLevelClear; }
    void SetUnpaidLevelClear(std::optional<UnpaidLevelClearSaveRecord> value) {
        Replace(_unpaidLevelClear, std::move(value));
    }

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    void MigrateTutorialIndicesAfterAdoptRemoval();

    int _level = 0;
    std::vector<int> _completedTutorialIndices;
    bool _isTutorialIndexShiftedAfterAdoptRemoval = false;
    std::optional<UnpaidLevelClearSaveRecord> _unpaidLevelClear;
};

}  // namespace qm
