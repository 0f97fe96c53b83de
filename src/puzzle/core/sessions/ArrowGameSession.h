#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Color.h"
#include "logic/progress/IArrowSessionInfo.h"
#include "puzzle/generator/ArrowGeneratorParams.h"

namespace qm {

/// A request for a board.
struct ArrowSessionParams {
    /// 1 to 4; 0 for a hand-made level and for cat play.
    int DifficultyIndex = 0;
    int LevelTypeIndex = 0;
    int Seed = 0;
    ArrowSessionEntryType EntryType = ArrowSessionEntryType::Level;
    std::string SessionKey{};
    int CatPlayActionId = 0;
};

/// Carries one request from whoever starts a puzzle to the scene that is loaded for it.
class ArrowSessionContext {
public:
    static bool HasPending();
    static void SetPending(ArrowSessionParams params);
    static std::optional<ArrowSessionParams> TryConsumePending();
};

/// One board and how far the player has come on it. An arrow's id is its index among the board's arrows.
class ArrowGameSession final : public IArrowSessionInfo {
public:
    static constexpr Color NatureFailureArrowColor = Color::FromBytes({223, 34, 1, 255});
    static constexpr Color NatureHintArrowColor = Color::FromBytes({71, 148, 255, 255});

    ArrowGameSession(ArrowSessionParams params, qm::DifficultyType difficultyType, ArrowGeneratorResult result,
                     int maxLife);

    /// The request that leads back to this very session.
    const ArrowSessionParams& Params() const { return _params; }
    ArrowSessionEntryType EntryType() const override { return _params.EntryType; }
    bool IsLevel() const { return EntryType() == ArrowSessionEntryType::Level; }
    int CatPlayActionId() const { return _params.CatPlayActionId; }
    int DifficultyIndex() const { return _params.DifficultyIndex; }
    qm::DifficultyType DifficultyType() const override { return _difficultyType; }
    int LevelTypeIndex() const override { return _params.LevelTypeIndex; }
    void ReplaceLevelTypeIndex(int index) { _params.LevelTypeIndex = index; }
    int Seed() const { return _params.Seed; }
    const ArrowGeneratorResult& GeneratedResult() const { return _result; }
    void ReplaceGeneratedResult(ArrowGeneratorResult result, bool resetProgress);

    int MaxLife() const { return _maxLife; }
    int CurrentFailCount() const { return _failCount; }
    bool IsInfiniteLife() const { return _isInfiniteLife; }
    void SetInfiniteLife(bool isInfinite) { _isInfiniteLife = isInfinite; }
    int RemainingLife() const;
    int RemainingArrowCount() const;
    bool IsCleared() const { return RemainingArrowCount() <= 0; }
    bool IsGameOver() const { return !_isInfiniteLife && _failCount >= _maxLife; }

    const std::set<int>& RemovedArrowIds() const { return _removed; }
    const std::set<int>& FailedArrowIds() const { return _failed; }
    const std::set<int>& HintedArrowIds() const { return _hinted; }
    /// The colour that an arrow keeps for having been hinted or, failing that, for having struck another.
    std::optional<Color> PersistentColor(int arrowId) const;

    void RecordEscape(int arrowId);
    void RecordCollision(int arrowId);
    void RecordHint(int arrowId);
    void ClearHints() { _hinted.clear(); }
    void ResetFailCount() { _failCount = 0; }
    void Reset();

private:
    ArrowSessionParams _params;
    qm::DifficultyType _difficultyType;
    ArrowGeneratorResult _result;
    int _maxLife;
    int _failCount = 0;
    bool _isInfiniteLife = false;
    std::set<int> _removed;
    std::set<int> _failed;
    std::set<int> _hinted;
};

using ArrowSessionRef = std::shared_ptr<ArrowGameSession>;

}  // namespace qm
