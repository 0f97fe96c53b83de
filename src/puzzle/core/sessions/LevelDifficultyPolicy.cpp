/*
 * Maps the player's level to a difficulty, a table row and a clear reward, and moves the level on
 * after a win. A difficulty of 0 marks a hand-made level, and callers use it to choose the
 * override table over the difficulty rows. Only the managed level type follows the player's
 * progress; others get the lowest difficulty and leave the level untouched.
 */
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"

#include <array>

#include "analytics/Analytics.h"
#include "analytics/providers/AdjustFunnelEvents.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/LevelOverrideCache.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

// Indexed by the level modulo 5, so the first entry belongs to levels 5, 10, 15 and so on. Levels
// 1 to 5 get 1, 1, 2, 3, 4.
constexpr std::array DifficultyPattern{4, 1, 1, 2, 3};

}  // namespace

bool LevelDifficultyPolicy::HasLevelOverride(int level) {
    return GameDataContainer::LevelOverridesByLevel().ContainsKey(level);
}

bool LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(int level) {
    // The check for a positive level keeps out 0 and negative multiples of five, which would also
    // leave no remainder.
    return level == 3 || level == 7 || (level > 0 && level % 5 == 0);
}

int LevelDifficultyPolicy::ResolveDifficultyForLevel(int level) {
    // Raised to 1 first, because the array's size is unsigned and a negative level would wrap to a
    // huge number.
    return DifficultyPattern[std::max(level, 1) % DifficultyPattern.size()];
}

int LevelDifficultyPolicy::ResolveSpawnDifficulty(int levelTypeIndex, const PlayerSaveData* save) {
    if (levelTypeIndex != ManagedLevelType || !save) return MinDifficulty;
    const int level = std::max(save->Level(), 1);
    return HasLevelOverride(level) ? 0 : ResolveDifficultyForLevel(level);
}

DifficultyType LevelDifficultyPolicy::ResolveDifficultyType(int difficulty, int level) {
    if (difficulty < MinDifficulty) {
        const LevelOverrideData* handMade = GameDataContainer::LevelOverridesByLevel().Find(level);
        return handMade ? handMade->DifficultyType : DifficultyType::Normal;
    }
    const LevelDifficultyData* row = TryGetLevelDifficultyData(difficulty);
    return row ? row->DifficultyType : DifficultyType::Normal;
}

const LevelDifficultyData* LevelDifficultyPolicy::TryGetLevelDifficultyData(int difficulty) {
    const auto* rows = GameDataContainer::LevelDifficultyIndicesByDifficulty().Find(difficulty);
    if (difficulty < MinDifficulty || !rows || rows->empty()) return nullptr;
    // Each call draws anew, so two calls for one difficulty may give different rows.
    return &Random::Shared().Pick(*rows);
}

int LevelDifficultyPolicy::ResolveLevelClearHeartReward(int level, DifficultyType difficultyType) {
    const bool isRich = difficultyType == DifficultyType::Hard || IsCatAdoptionOpportunityLevel(level);
    // The buff is applied to the base reward: 5 for a normal level 7, 1 for a normal level 8.
    return GameLogic::Buff().ApplyLevelClearCoinBonus(isRich ? RichClearReward : PlainClearReward);
}

bool LevelDifficultyPolicy::TryRecordLevelSuccess(PlayerSaveData& save, int levelTypeIndex) {
    if (levelTypeIndex != ManagedLevelType) return false;
    // Comes first, since the promotion and the milestone below read the new level from the save.
    // At the largest integer it stays put.
    save.SetLevel(SaturatingAdd(save.Level(), 1));
    WeeklyScoreLogic::AddWeeklyScore(save, WeeklyScoreKind::LevelProgress, ServerTimeProvider::UtcNow());
    GameLogic::Promotion().OnLevelAdvanced(save.Level());
    if (const auto milestone = AdjustFunnelEvents::TryGetLevelEvent(save.Level())) Analytics::Track(*milestone);
    return true;
}

}  // namespace qm
