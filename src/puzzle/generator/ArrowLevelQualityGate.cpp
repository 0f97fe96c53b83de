/*
 * Measures a generated board, turns the numbers into a score and a verdict, and tries further
 * seeds until a board suits. Evaluate builds the dependency graph once and hands it to the
 * measuring helpers, each of which fills its part of one evaluation; the thresholds for the
 * difficulty and arrow count are then applied to that. GenerateResultWithQualityGate generates and
 * evaluates many seeds in parallel, each in its own slot, and picks one by merit. There the score
 * matters only among rejected boards that lie equally far from the wanted range of arrows.
 */
#include "puzzle/generator/ArrowLevelQualityGate.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <tuple>

#include "core/async/Workers.h"
#include "puzzle/generator/ArrowGeometry.h"
#include "puzzle/generator/ArrowLevelGenerator.h"

namespace qm {
namespace {

using namespace ArrowGeometry;
using Evaluation = ArrowLevelQualityEvaluation;
using Threshold = ArrowLevelQualityGate::DifficultyQualityThreshold;

// With a whole of zero the answer is 1, so a goal of zero counts as reached.
float Ratio(int part, int whole) {
    return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 1;
}

/// Counts how often each of the four directions occurs.
struct DirectionTally {
    // A direction equal to none of Directions raises no count, so Total can be less than the
    // number of calls.
    void Add(Vec2Int direction) {
        for (size_t i = 0; i < Counts.size(); ++i) Counts[i] += direction == Directions[i];
    }
    int Total() const { return Counts[0] + Counts[1] + Counts[2] + Counts[3]; }
    int Distinct() const { return 4 - static_cast<int>(std::ranges::count(Counts, 0)); }

    std::array<int, 4> Counts{};
};

/// Follows runs of one direction.
struct Run {
    void Add(Vec2Int direction) {
        // Zero means no direction. It is skipped without ending the run, so up, zero, up is a run
        // of two.
        if (direction == Vec2Int(0)) return;
        Length = direction == Last ? Length + 1 : 1;
        Last = direction;
        Longest = std::max(Longest, Length);
    }

    Vec2Int Last{0};
    int Length = 0;
    int Longest = 1;
};

// The opposite direction still scores 1, as it keeps to the same axis, while a change of axis
// scores -2. Zero on either side is neutral, as it is before the first arrow is taken.
int RepetitionScore(Vec2Int a, Vec2Int b) {
    if (a == Vec2Int(0) || b == Vec2Int(0)) return 0;
    return a == b ? 3 : a == -b ? 1 : -2;
}

void MeasureShapes(const std::vector<ArrowPoints>& arrows, Evaluation& measured) {
    DirectionTally launches;
    for (const ArrowPoints& arrow : arrows) {
        measured.TotalArrowPointCount += static_cast<int>(arrow.size());
        measured.MaxArrowPointCount = std::max(measured.MaxArrowPointCount, static_cast<int>(arrow.size()));
        launches.Add(LaunchDirection(arrow));
    }
    // Arrows of 6, 3 and 3 points give 6 / 12 = 0.5, which is over the hard limit of 0.45.
    measured.MaxArrowPointRatio = Ratio(measured.MaxArrowPointCount, measured.TotalArrowPointCount);
    measured.HeadDirectionSampleCount = launches.Total();
    measured.UniqueHeadDirectionCount = launches.Distinct();
    measured.DominantHeadDirectionRatio = Ratio(std::ranges::max(launches.Counts), launches.Total());
}

// The order must hold every arrow, with blockers ahead of those they block, so that a depth is
// final before it is passed on. If 0 blocks 1 and 1 blocks 2, the depths are 1, 2 and 3.
void MeasureDependencies(const ArrowDependencyGraph& graph, const std::vector<int>& order, Evaluation& measured) {
    std::vector<int> depths(graph.size(), 1);
    for (const int arrow : order) {
        for (const int blocked : graph[arrow]) depths[blocked] = std::max(depths[blocked], depths[arrow] + 1);
        measured.DependencyEdgeCount += static_cast<int>(graph[arrow].size());
        measured.BranchingNodeCount += graph[arrow].size() >= 2;
    }
    measured.LongestPathDepth = std::ranges::max(depths);
    // Every blocked arrow has been raised to 2 or more, so those still at 1 are the ones that
    // nothing blocks.
    measured.ZeroInDegreeCount = static_cast<int>(std::ranges::count(depths, 1));
    measured.ZeroInDegreeRatio = Ratio(measured.ZeroInDegreeCount, measured.ArrowCount);
}

/// Plays the board in the most repetitive order that it allows.
void MeasureWorstCaseSolve(const ArrowGeneratorResult& board, const ArrowDependencyGraph& graph, Evaluation& measured) {
    const Vec2Int size(board.GridSizeX, board.GridSizeY);
    Run launches, sides;
    const auto sideOf = [&](int arrow) {
        return board.Arrows[arrow].empty() ? Vec2Int(0) : CenterRelativeSide(board.Arrows[arrow][0], size);
    };
    // Rates a free arrow by how much it repeats the one taken last, so ratings change after every
    // step. The second member is the negated index, which settles ties in favour of the lowest
    // index.
    const auto monotony = [&](int arrow) {
        const ArrowPoints& points = board.Arrows[arrow];
        // Arrows too short to have a direction rank below all others, so they are taken only when
        // nothing else is free.
        if (points.size() < 2) return std::pair(std::numeric_limits<int>::min(), -arrow);
        const Vec2Int launch = LaunchDirection(points), side = sideOf(arrow);
        // Repeating both side and launch direction gives 120 * 3 + 80 * 3 = 600 from the first two
        // terms; changing axis in both gives -400. For the first arrow all three repetition terms
        // are 0, so CenterInwardScore decides.
        return std::pair(120 * RepetitionScore(side, sides.Last) + 80 * RepetitionScore(launch, launches.Last) +
                             40 * RepetitionScore(side, launches.Last) + CenterInwardScore(points[0], launch, size),
                         -arrow);
    };

    std::vector<int> blockers = ArrowLevelGenerator::CountBlockers(graph);
    std::vector<int> free;
    for (int arrow = 0; arrow < measured.ArrowCount; ++arrow) {
        if (blockers[arrow] == 0) free.push_back(arrow);
    }
    int sideSum = 0;
    while (!free.empty()) {
        DirectionTally frontier;
        for (const int arrow : free) frontier.Add(sideOf(arrow));
        // An arrow without a side adds to no count, so a step is taken to show at least one side.
        sideSum += std::max(1, frontier.Distinct());

        // The choice is made one step at a time, without looking ahead, and must come before the
        // runs are updated, since monotony reads their last directions.
        const int taken = std::ranges::max(free, {}, monotony);
        std::erase(free, taken);
        launches.Add(LaunchDirection(board.Arrows[taken]));
        sides.Add(sideOf(taken));
        for (const int blocked : graph[taken]) {
            if (--blockers[blocked] == 0) free.push_back(blocked);
        }
    }
    measured.MaxSolveDirectionRun = launches.Longest;
    measured.MaxSolveSideRun = sides.Longest;
    // The graph has no ring, so every arrow is taken once and the arrow count equals the number of
    // steps. Frontiers of 2, 3 and 1 sides average 2.
    measured.AverageSolveFrontierSideCount = Ratio(sideSum, measured.ArrowCount);
}

// The order of the checks decides which code is reported when several fail. The codes are
// literals, so the returned view stays valid.
std::string_view FirstFailure(const Evaluation& measured, const Threshold& limit) {
    if (measured.ArrowCount < limit.MinArrowCount) return "arrow_count_too_low";
    if (measured.MaxArrowPointRatio > limit.MaxDominantArrowPointRatio) return "dominant_arrow_too_large";
    // With few samples one direction easily dominates by chance, so variety is judged only from
    // the minimum sample count on.
    if (measured.HeadDirectionSampleCount >= limit.MinHeadDirectionSampleCount) {
        if (measured.UniqueHeadDirectionCount < limit.MinUniqueHeadDirectionCount)
            return "head_direction_variety_too_low";
        if (measured.DominantHeadDirectionRatio > limit.MaxDominantHeadDirectionRatio)
            return "head_direction_too_biased";
    }
    if (measured.ZeroInDegreeRatio > limit.MaxZeroInDegreeRatio) return "too_many_immediate_escapes";
    if (measured.LongestPathDepth < limit.MinLongestPathDepth) return "dependency_depth_too_low";
    if (measured.DependencyEdgeCount < limit.MinDependencyEdgeCount) return "dependency_edges_too_low";
    if (measured.BranchingNodeCount < limit.MinBranchingNodeCount) return "branching_too_low";
    if (measured.ArrowCount >= limit.MinSolvePatternSampleCount) {
        if (measured.MaxSolveDirectionRun > limit.MaxSolveDirectionRun) return "solve_direction_run_too_long";
        if (measured.MaxSolveSideRun > limit.MaxSolveSideRun) return "solve_side_run_too_long";
    }
    return "";
}

}  // namespace

Evaluation ArrowLevelQualityGate::Evaluate(const ArrowGeneratorResult& result, DifficultyType difficultyType) {
    if (result.Arrows.empty()) return {.RejectionReason = "no_arrows"};
    const int count = static_cast<int>(result.Arrows.size());
    const ArrowDependencyGraph graph = ArrowLevelGenerator::BuildDependencyGraph(result.Arrows);
    const std::vector<int> order = ArrowLevelGenerator::ClearingOrder(graph);
    // The clearing order lacks arrows caught in or behind a ring. Leaving here keeps the score at
    // 0 and spares the later measurements, which rely on a complete order.
    if (order.size() < graph.size()) return {.RejectionReason = "cycle_detected", .ArrowCount = count};

    Evaluation measured{.ArrowCount = count};
    MeasureShapes(result.Arrows, measured);
    MeasureDependencies(graph, order, measured);
    MeasureWorstCaseSolve(result, graph, measured);

    const Threshold threshold = ResolveThreshold(difficultyType, count);
    measured.QualityScore = CalculateQualityScore(measured, threshold);
    measured.RejectionReason = FirstFailure(measured, threshold);
    measured.IsAccepted = measured.RejectionReason.empty();
    return measured;
}

// This is the number for one round; GenerateResultWithQualityGate may run two, so up to 32
// attempts for Hard and 16 otherwise.
int ArrowLevelQualityGate::ResolveMaxAttempts(DifficultyType difficultyType) {
    return difficultyType == DifficultyType::Hard ? 16 : 8;
}

// The edge minimum grows with the board: 10 arrows need 6 edges on Hard (5.5 rounded up) and 3
// otherwise (2.5 rounded up).
Threshold ArrowLevelQualityGate::ResolveThreshold(DifficultyType difficultyType, int arrowCount) {
    const bool isHard = difficultyType == DifficultyType::Hard;
    const auto arrows = static_cast<float>(arrowCount);
    return {.MaxZeroInDegreeRatio = isHard ? 0.34f : 0.58f,
            .MinLongestPathDepth = isHard ? 4 : 2,
            .MinDependencyEdgeCount =
                isHard ? std::max(3, CeilToInt(0.55f * arrows)) : std::max(1, CeilToInt(0.25f * arrows)),
            .MinBranchingNodeCount = isHard ? (arrowCount <= 9 ? 1 : 2) : 0,
            .MinArrowCount = isHard ? 8 : 3,
            .MaxDominantArrowPointRatio = isHard ? 0.45f : 0.72f,
            .MinHeadDirectionSampleCount = isHard ? 8 : 4,
            .MinUniqueHeadDirectionCount = isHard ? 3 : 1,
            .MaxDominantHeadDirectionRatio = isHard ? 0.52f : 0.80f,
            .MinSolvePatternSampleCount = isHard ? 6 : 5,
            .MaxSolveDirectionRun = isHard ? 2 : 3,
            .MaxSolveSideRun = 2};
}

// The weights add up to 113, so the final clamp is what keeps the score within 100.
float ArrowLevelQualityGate::CalculateQualityScore(const Evaluation& measured, const Threshold& threshold) {
    const auto reached = [](int value, int goal) { return Clamp01(Ratio(value, goal)); };
    // A run of 1 earns everything and a run one past the limit nothing: with a limit of 2, runs of
    // 1, 2 and 3 give 1, 0.5 and 0.
    const auto variety = [&](int run, int limit) { return 1 - reached(run - 1, std::max(1, limit)); };

    float score = (1 - measured.ZeroInDegreeRatio) * 28;
    score += reached(measured.LongestPathDepth, threshold.MinLongestPathDepth) * 22;
    // Full marks need two edges for each arrow, whatever the threshold: 10 arrows with 10 edges
    // get 7.5.
    score += measured.ArrowCount < 2 ? 0 : reached(measured.DependencyEdgeCount, 2 * measured.ArrowCount) * 15;
    // Outside Hard the minimum is 0, which Ratio would count as reached; raising it to 1 makes the
    // points depend on a real branching arrow.
    score += reached(measured.BranchingNodeCount, std::max(1, threshold.MinBranchingNodeCount)) * 10;
    score += reached(measured.ArrowCount, threshold.MinArrowCount) * 10;
    score += (1 - Clamp01(measured.MaxArrowPointRatio)) * 5;
    score += reached(measured.UniqueHeadDirectionCount, threshold.MinUniqueHeadDirectionCount) * 5;
    score += (1 - Clamp01(measured.DominantHeadDirectionRatio)) * 5;
    score += variety(measured.MaxSolveDirectionRun, threshold.MaxSolveDirectionRun) * 5;
    score += variety(measured.MaxSolveSideRun, threshold.MaxSolveSideRun) * 5;
    // An average of one side earns nothing, and 2.5 or more earns all 3 points.
    score += Clamp01((measured.AverageSolveFrontierSideCount - 1) / 1.5f) * 3;
    return Clamp(score, 0, 100);
}

ScreenedBoard ArrowLevelQualityGate::GenerateResultWithQualityGate(const ArrowGeneratorParams& parameters, int baseSeed,
                                                                   DifficultyType difficultyType,
                                                                   const GridPointSet& excludedPoints,
                                                                   const ArrowCountRange& arrows) {
    const int count = ResolveMaxAttempts(difficultyType);
    std::vector<ScreenedBoard> attempts;
    const auto distance = [&](const ScreenedBoard& attempt) {
        return arrows.Distance(static_cast<int>(attempt.Result.Arrows.size()));
    };
    // A board far from its range of arrows is mostly one whose passes went astray, as a few long snakes that leave
    // cells empty; it would make the level much harder or easier than its place among the levels, however well it
    // scores.
    for (int round = 0;
         round < 2 && std::ranges::none_of(attempts, [&](auto& a) { return distance(a) == 0; }); ++round) {
        const int first = static_cast<int>(attempts.size());
        // All slots exist before the workers start, so no reallocation can move one while it is
        // being filled.
        attempts.resize(first + count);
        // Those after one that is accepted and within the range would not be chosen.
        std::atomic<int> anAccepted = count;
        Workers::ParallelFor(count, [&](int i) {
            // Only attempts after one already found good are skipped, so the earliest good one is
            // always made and the choice does not depend on thread timing. A skipped slot stays
            // unaccepted and loses to it.
            if (i > anAccepted) return;
            ScreenedBoard& attempt = attempts[first + i];
            attempt.SelectedAttempt = first + i + 1;
            // Counting on from the first round gives the second new seeds. The sum is unsigned
            // because it may wrap, which would be undefined for int.
            const auto seed = static_cast<int>(static_cast<uint32_t>(baseSeed) + (first + i) * QualityRerollSeedStride);
            attempt.Result = ArrowLevelGenerator::Generate(parameters, seed, excludedPoints);
            attempt.Evaluation = Evaluate(attempt.Result, difficultyType);
            if (attempt.Evaluation.IsAccepted && distance(attempt) == 0) anAccepted = i;
        });
    }
    // Compared from left to right: nearness to the range, acceptance, score, earliest attempt. A
    // rejected board within the range thus beats an accepted one outside it. Accepted boards all
    // get a score of 0 here, so the earliest of them wins.
    const auto merit = [&](const ScreenedBoard& attempt) {
        const ArrowLevelQualityEvaluation& verdict = attempt.Evaluation;
        return std::tuple(-distance(attempt), verdict.IsAccepted, verdict.IsAccepted ? 0 : verdict.QualityScore,
                          -attempt.SelectedAttempt);
    };
    return std::move(*std::ranges::max_element(attempts, {}, merit));
}

}  // namespace qm
