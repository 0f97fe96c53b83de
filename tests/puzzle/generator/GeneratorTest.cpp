/*
 * Checks generated boards for their shape, coverage and solvability, and the quality gate for its
 * measurements and its choice among several attempts. Expected results are worked out here
 * independently where possible: clearability by playing the board, the gate's choice by running
 * its attempts one after another. This relies on the generator giving the same board for the same
 * rules and seed.
 */
#include "puzzle/generator/ArrowLevelGenerator.h"

#include <gtest/gtest.h>
#include <span>

#include "puzzle/generator/ArrowLevelQualityGate.h"

namespace qm {
namespace {

using Generator = ArrowLevelGenerator;
using Gate = ArrowLevelQualityGate;

// The common set of rules; the tests change copies of it.
constexpr ArrowGeneratorParams Winding{.GridSizeX = 11,
                                       .GridSizeY = 13,
                                       .MinArrowLength = 3,
                                       .MaxArrowLength = 8,
                                       .AllowTurn = true,
                                       .TurnChance = 0.35f,
                                       .MaxTurns = 3};

/// Plays by the rule itself, without the generator's graph.
bool CanBeCleared(std::vector<ArrowPoints> arrows) {
    // Walks from the head in the direction given by the first two cells: head (3, 2) after (3, 1)
    // tries (3, 3), (3, 4) and so on. Forty steps outreach the boards used here. An arrow is told
    // from the others by its address, so its own cells do not count, and it needs at least two
    // cells.
    const auto isFree = [&](const ArrowPoints& arrow) {
        return std::ranges::none_of(arrows, [&](const ArrowPoints& other) {
            for (int step = 1; step < 40 && &other != &arrow; ++step) {
                if (std::ranges::count(other, arrow[0] + (arrow[0] - arrow[1]) * step)) return true;
            }
            return false;
        });
    };
    // Searches from the start after each removal, since erasing shifts the list and may free
    // earlier arrows. Any free arrow will do, because taking one away cannot block another.
    for (auto next = std::ranges::find_if(arrows, isFree); next != arrows.end();
         next = std::ranges::find_if(arrows, isFree)) {
        arrows.erase(next);
    }
    return arrows.empty();
}

TEST(Generator, BoardsAreWellFormedNearlyFullAndClearable) {
    ArrowGeneratorParams straight = Winding, twoPass = Winding, reserved = Winding;
    straight.AllowTurn = false;
    twoPass.PreferMinArrowLength = 20;
    twoPass.PreferLowEdgeCandidate = false;
    reserved.ReserveCenterHeadRestriction = true;
    GridPointSet centre;
    // Fills the 3 by 3 block from (4, 5) to (6, 7); i = 5, for example, gives (6, 6).
    for (int i = 0; i < 9; ++i) centre.insert({4 + i % 3, 5 + i / 3});

    for (const ArrowGeneratorParams& rules : {Winding, straight, twoPass, reserved}) {
        for (int seed = -2; seed < 3; ++seed) {
            const auto board = Generator::Generate(rules, seed, centre);
            GridPointSet taken = centre;
            for (const ArrowPoints& arrow : board.Arrows) {
                ASSERT_GE(arrow.size(), 3u);
                for (size_t i = 0; i < arrow.size(); ++i) {
                    ASSERT_TRUE(taken.insert(arrow[i]).second);
                    // Clamping changes only cells off the board: (11, 4) would become (10, 4) and
                    // no longer be equal.
                    ASSERT_EQ(glm::clamp(arrow[i], Vec2Int(0), Vec2Int(10, 12)), arrow[i]);
                    // A squared distance of 1 means that neighbouring cells share an edge, with no
                    // gaps or diagonal steps.
                    if (i > 0) ASSERT_EQ(SqrLength(Vec2(arrow[i] - arrow[i - 1])), 1);
                }
                // Runs only for the rules with the restriction, under which no arrow may point at
                // the centre, even from afar.
                for (int step = 1; rules.ReserveCenterHeadRestriction && step < 13; ++step) {
                    ASSERT_FALSE(centre.contains(arrow[0] + (arrow[0] - arrow[1]) * step));
                }
            }
            EXPECT_EQ(board.ValidPointCount, 11 * 13 - 9);
            // The count includes the 9 centre cells. More than 114.4 of 143 cells means at least
            // 106 under arrows.
            EXPECT_GT(taken.size(), 11 * 13 * 0.8);
            EXPECT_TRUE(CanBeCleared(board.Arrows) && !board.HasCycle);
            EXPECT_EQ(board.Arrows, Generator::Generate(rules, seed, centre).Arrows);
        }
    }
}

TEST(Generator, CopesWithBoardsTooSmallForMuch) {
    // The default rules describe a single cell, which is usable but too small for an arrow.
    const auto dot = Generator::Generate({}, 1);
    EXPECT_TRUE(dot.Arrows.empty());
    EXPECT_EQ(dot.ValidPointCount, 1);
    EXPECT_EQ(Generator::Generate({}, 1, {{0, 0}}).ValidPointCount, 0);
    // On a board one cell wide, the restriction on the centre must still leave room for an arrow.
    EXPECT_FALSE(
        Generator::Generate({.GridSizeX = 1, .GridSizeY = 6, .ReserveCenterHeadRestriction = true}, 1).Arrows.empty());
}

TEST(QualityGate, MeasuresAHandMadeBoardAndNamesItsFirstFailure) {
    // The long arrow flies up and holds back two that fly right; the lower of those holds back one that flies down.
    ArrowGeneratorResult board{4, 4, {{{3, 2}, {3, 1}, {3, 0}}, {{1, 0}, {0, 0}}, {{2, 1}, {1, 1}}, {{0, 2}, {0, 3}}}};
    // Arrow 0 blocks 1 and 2, and 1 blocks 3: three edges, one arrow free at the start and one
    // that blocks several. The longest chain, 0, 1, 3, has three arrows.
    const auto verdict = Gate::Evaluate(board, DifficultyType::Normal);
    EXPECT_TRUE(verdict.IsAccepted) << verdict.RejectionReason;
    EXPECT_EQ(std::tuple(verdict.DependencyEdgeCount, verdict.ZeroInDegreeCount, verdict.LongestPathDepth,
                         verdict.BranchingNodeCount, verdict.MaxSolveDirectionRun, verdict.MaxSolveSideRun),
              std::tuple(3, 1, 3, 1, 2, 2));
    // The parts add up to about 85.8.
    EXPECT_NEAR(verdict.QualityScore, 21 + 22 + 5.625 + 10 + 10 + 10. / 3 + 5 + 2.5 + 10. / 3 + 2.5 + 0.5, 1e-3);
    EXPECT_EQ(Gate::Evaluate(board, DifficultyType::Hard).RejectionReason, "arrow_count_too_low");

    // The first arrow flies right into (2, 0) and the second flies left into (1, 0), so neither
    // can leave first.
    board.Arrows = {{{1, 0}, {0, 0}}, {{2, 0}, {3, 0}}};
    EXPECT_EQ(Gate::Evaluate(board, DifficultyType::Normal).RejectionReason, "cycle_detected");
    board.Arrows.clear();
    EXPECT_EQ(Gate::Evaluate(board, DifficultyType::Normal).RejectionReason, "no_arrows");
}

TEST(QualityGate, SideBySideChoosesWhatOneAfterAnotherWould) {
    ArrowGeneratorParams small = Winding;
    small.GridSizeX = small.GridSizeY = 7;
    std::set<bool> outcomes;
    for (int seed = 0; seed < 12; ++seed) {
        const ArrowGeneratorParams& rules = seed % 2 ? small : Winding;
        int expected = 0;
        ArrowLevelQualityEvaluation best{.QualityScore = -1};
        for (int i = 0; i < 8 && !best.IsAccepted; ++i) {
            // Attempts are spaced 7919 seeds apart, while the chosen one is counted from 1:
            // attempt 3 of seed 2 uses seed 15840. The first accepted board wins; failing that,
            // the best score does, and a tie keeps the earlier attempt.
            const auto verdict = Gate::Evaluate(Generator::Generate(rules, seed + i * 7919), DifficultyType::Normal);
            if (verdict.IsAccepted || verdict.QualityScore > best.QualityScore)
                std::tie(best, expected) = std::pair(verdict, i + 1);
        }
        EXPECT_EQ(Gate::GenerateResultWithQualityGate(rules, seed, DifficultyType::Normal).SelectedAttempt, expected);
        outcomes.insert(best.IsAccepted);
    }
    // Unless both ways of ending occurred, half of the choice would have gone untested.
    EXPECT_EQ(outcomes.size(), 2u) << "both accepted and merely best boards were covered";
}

TEST(QualityGate, ABoardOutsideTheRangeOfArrowsIsPlayedOnlyWhenNoAttemptKeepsToIt) {
    for (int seed = 0; seed < 6; ++seed) {
        std::vector<int> arrows;
        for (int i = 0; i < 16; ++i)
            arrows.push_back(static_cast<int>(Generator::Generate(Winding, seed + i * 7919).Arrows.size()));
        const std::span firstEight = std::span(arrows).first(8);
        // If the first eight boards have 14 to 20 arrows, the ranges tried are 0 to 14, which one
        // of them meets, and 21 upwards, which none does.
        const auto [fewest, most] = std::ranges::minmax(firstEight);
        // The first eight keep to the first range, and all miss the second, so eight more are made.
        for (const ArrowCountRange range : {ArrowCountRange{0, fewest}, ArrowCountRange{most + 1}}) {
            const ScreenedBoard chosen =
                Gate::GenerateResultWithQualityGate(Winding, seed, DifficultyType::Normal, {}, range);
            ASSERT_EQ(std::ssize(chosen.Result.Arrows), arrows[chosen.SelectedAttempt - 1]);
            // A range met by the first eight leaves only those to choose from; otherwise all
            // sixteen are candidates.
            const std::span made = range.Distance(fewest) == 0 ? firstEight : std::span(arrows);
            const int nearest = std::ranges::min(made, {}, [&](int n) { return range.Distance(n); });
            // Distances are compared instead of counts, since two different counts may lie equally
            // far from the range.
            EXPECT_EQ(range.Distance(arrows[chosen.SelectedAttempt - 1]), range.Distance(nearest)) << seed;
            EXPECT_LE(chosen.SelectedAttempt, std::ssize(made)) << seed;
        }
    }
}

}  // namespace
}  // namespace qm
