#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"

namespace qm {

QM_ENUM(DifficultyType, Normal, Hard);

/// A look of the puzzle's arrows.
struct LevelTypeData {
    int Index = 0;
    std::string Comment{};
    std::string PrefabPath{};
};

/// The generator's settings for one difficulty.
struct LevelDifficultyData {
    int Index = 0;
    int Difficulty = 0;
    qm::DifficultyType DifficultyType = DifficultyType::Normal;
    int MinArrowLength = 2;
    int MaxArrowLength = 10;
    bool AllowTurn = false;
    float TurnChance = 0.25f;
    int MaxTurns = 2;
    int MinTurnSpacing = 1;
    bool PreferLowEdgeCandidate = true;
    bool ReserveCenter = false;
    int PreferMinArrowLength = 0;
    int MaxLife = 3;
    /// The arrows a generated board keeps to whenever one of its attempts does; 0 sets no limit.
    int FewestArrows = 0;
    int MostArrows = 0;
};

/// The shape of a board: a picture whose dark pixels are its cells.
struct LevelMaskData {
    int Index = 0;
    std::string Comment{};
    int Difficulty = 0;
    std::string IconPath{};
    int CycleOrder = 0;
};

/// A hand-made level.
struct LevelOverrideData {
    static constexpr int NoMask = -1;

    int Level = 0;
    qm::DifficultyType DifficultyType = DifficultyType::Normal;
    int MaxLife = 3;
    int MaskIndex = NoMask;
    bool ReserveCenter = false;
    std::vector<std::vector<Vec2Int>> Arrows{};  ///< Every cell of each arrow, head first.

    /// Reads "2:0>2:3>5:3|0:0>0:1": arrows between bars, each a run of corners. What makes no arrow is left out.
    static std::vector<std::vector<Vec2Int>> ParseArrows(std::string_view text);
    /// The cells met when walking from corner to corner.
    static std::vector<Vec2Int> ExpandKeyPointsToPath(std::span<const Vec2Int> keyPoints);
};

}  // namespace qm
