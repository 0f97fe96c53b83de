#pragma once

#include <memory>

#include "puzzle/core/board/BoardMask.h"
#include "puzzle/core/sessions/ArrowGameSession.h"

namespace qm {

struct LevelDifficultyData;

/// Turns a request and the tables into a fresh board.
class ArrowSessionFactory {
public:
    static constexpr int CatPlayActionDefaultGridSize = 9;
    static constexpr int NatureCenterReserveSize = 3;
    static constexpr int NatureCenterReserveMinGridSize = 4;

    /// None, with a warning, when the tables give no playable board.
    static ArrowSessionRef Create(ArrowSessionParams params, int playerLevel);

    /// A difficulty row's board inside a mask, with the middle kept free.
    static ArrowGeneratorResult GenerateBoard(const LevelDifficultyData& row, const BoardMask& mask, int seed);

    /// That level type if the table has it, or else the table's first; 0 when it has none.
    static int ResolveLevelTypeIndex(int levelTypeIndex);
    static int ResolveCatPlayActionGridSize(int catPlayActionId);
    /// One of the difficulty's masks, chosen by the seed.
    static std::shared_ptr<const BoardMask> ResolveMask(int difficulty, int seed);
    /// The block in the middle that is kept free for a cat; empty on a board too small for it.
    static GridPointSet CenterReservePoints(Vec2Int gridSize);
};

}  // namespace qm
