/*
 * Copies a difficulty row's shape rules into generator parameters.
 */
#include "puzzle/generator/ArrowGeneratorParams.h"

#include "data/gamedata/rows/LevelData.h"

namespace qm {

// The grid size must be filled in afterwards, as GenerateBoard() does from the mask; left at 0,
// the generator would raise it to 1 by 1.
ArrowGeneratorParams ArrowGeneratorParams::FromLevelDifficultyData(const LevelDifficultyData& data) {
    return {.MinArrowLength = data.MinArrowLength,
            .MaxArrowLength = data.MaxArrowLength,
            .AllowTurn = data.AllowTurn,
            .TurnChance = data.TurnChance,
            .MaxTurns = data.MaxTurns,
            .MinTurnSpacing = data.MinTurnSpacing,
            .PreferLowEdgeCandidate = data.PreferLowEdgeCandidate,
            .ReserveCenterHeadRestriction = data.ReserveCenter,
            .PreferMinArrowLength = data.PreferMinArrowLength};
}

}  // namespace qm
