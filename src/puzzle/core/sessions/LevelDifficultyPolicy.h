#pragma once

#include "data/gamedata/rows/LevelData.h"

namespace qm {

class PlayerSaveData;

/// What ties the main levels to the player's progress: how hard each is, which offer a cat, and what a win is worth.
class LevelDifficultyPolicy {
public:
    static constexpr int ManagedLevelType = 2000;
    static constexpr int MinDifficulty = 1;
    static constexpr int MaxDifficulty = 4;
    static constexpr int PlainClearReward = 1;
    static constexpr int RichClearReward = 5;

    static bool HasLevelOverride(int level);
    /// 3, 5, 7 and every fifth level from 10.
    static bool IsCatAdoptionOpportunityLevel(int level);

    /// Rises over each five levels and starts again.
    static int ResolveDifficultyForLevel(int level);
    /// 0 for a hand-made level.
    static int ResolveSpawnDifficulty(int levelTypeIndex, const PlayerSaveData* save);
    static DifficultyType ResolveDifficultyType(int difficulty, int level);
    /// One of the difficulty's rows at random; null when it has none.
    static const LevelDifficultyData* TryGetLevelDifficultyData(int difficulty);

    /// In coins, with any buff.
    static int ResolveLevelClearHeartReward(int level, DifficultyType difficultyType);
    /// Moves the player on by a level. Both answer whether the level type counts; the caller marks the save dirty.
    static bool TryRecordLevelSuccess(PlayerSaveData& save, int levelTypeIndex);
    static bool TryRecordLevelFailure(int levelTypeIndex) { return levelTypeIndex == ManagedLevelType; }
};

}  // namespace qm
