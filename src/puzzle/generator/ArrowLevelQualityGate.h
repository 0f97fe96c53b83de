#pragma once

#include <algorithm>
#include <limits>
#include <string_view>

#include "data/gamedata/rows/LevelData.h"
#include "puzzle/generator/ArrowGeneratorParams.h"

namespace qm {

/// What the gate measured on a board, and its verdict.
struct ArrowLevelQualityEvaluation {
    bool IsAccepted = false;
    /// The code of the first check that failed; empty when none did.
    std::string_view RejectionReason;
    /// 0 to 100.
    float QualityScore = 0;
    int ArrowCount = 0;
    int TotalArrowPointCount = 0;
    int MaxArrowPointCount = 0;
    float MaxArrowPointRatio = 1;
    int HeadDirectionSampleCount = 0;
    int UniqueHeadDirectionCount = 0;
    float DominantHeadDirectionRatio = 1;
    int DependencyEdgeCount = 0;
    /// Arrows that are free at the start.
    int ZeroInDegreeCount = 0;
    float ZeroInDegreeRatio = 1;
    int LongestPathDepth = 0;
    /// Arrows that block two or more.
    int BranchingNodeCount = 0;
    // Of the most monotonous order in which the board can be solved.
    int MaxSolveDirectionRun = 0;
    int MaxSolveSideRun = 0;
    float AverageSolveFrontierSideCount = 1;
};

/// How many arrows a level's board should have.
struct ArrowCountRange {
    int Fewest = 0;
    int Most = std::numeric_limits<int>::max();

    /// How many arrows a board of that many lies outside.
    int Distance(int count) const { return std::max({0, Fewest - count, count - Most}); }
};

/// The board chosen from a level's attempts.
struct ScreenedBoard {
    ArrowGeneratorResult Result;
    ArrowLevelQualityEvaluation Evaluation;
    /// Counted from 1.
    int SelectedAttempt = 0;
};

/// Judges whether a board is worth playing. It has no state, so any thread may call it.
class ArrowLevelQualityGate {
public:
    static constexpr int QualityRerollSeedStride = 7919;

    struct DifficultyQualityThreshold {
        float MaxZeroInDegreeRatio;
        int MinLongestPathDepth;
        int MinDependencyEdgeCount;
        int MinBranchingNodeCount;
        int MinArrowCount;
        float MaxDominantArrowPointRatio;
        int MinHeadDirectionSampleCount;
        int MinUniqueHeadDirectionCount;
        float MaxDominantHeadDirectionRatio;
        int MinSolvePatternSampleCount;
        int MaxSolveDirectionRun;
        int MaxSolveSideRun;
    };

    static ArrowLevelQualityEvaluation Evaluate(const ArrowGeneratorResult& result, DifficultyType difficultyType);
    static int ResolveMaxAttempts(DifficultyType difficultyType);
    static DifficultyQualityThreshold ResolveThreshold(DifficultyType difficultyType, int arrowCount);
    static float CalculateQualityScore(const ArrowLevelQualityEvaluation& measured,
                                       const DifficultyQualityThreshold& threshold);

    /// Of the attempts within the range of arrows, the first that is accepted, or else the earliest of those that score
    /// best. When none is within it, as many again are made, and the nearest to it is chosen in the same way. The
    /// attempts are made side by side.
    static ScreenedBoard GenerateResultWithQualityGate(const ArrowGeneratorParams& parameters, int baseSeed,
                                                       DifficultyType difficultyType,
                                                       const GridPointSet& excludedPoints = {},
                                                       const ArrowCountRange& arrows = {});
};

}  // namespace qm
