/*
 * Checks the boards that levels are given, their masks and rewards, and how sessions are entered,
 * kept and dropped. Some tests build sessions straight from the factory without a scene, while
 * others enter and leave levels through the session manager. The manager keeps an unfinished board
 * under a name such as "level_4", so a test that wants that level fresh has to remove the session
 * first.
 */
#include <gmock/gmock.h>
#include <array>

#include "data/gamedata/GameDataContainer.h"
#include "puzzle/core/sessions/ArrowSessionFactory.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "support/PuzzleTest.h"

namespace qm {
namespace {

using Policy = LevelDifficultyPolicy;

class Levels : public PuzzleTest {
protected:
    // The level is saved first because the policy works out the difficulty from the save.
    static ArrowSessionRef MakeLevel(int level) {
        Save().SetLevel(level);
        const int difficulty = Policy::ResolveSpawnDifficulty(Policy::ManagedLevelType, &Save());
        return ArrowSessionFactory::Create({difficulty, Policy::ManagedLevelType, level}, level);
    }
};

TEST_F(Levels, TheFirstSixtyCanBeClearedAndFillTheirShapes) {
    // Indexed by the difficulty itself, hence one slot more than the highest value.
    std::array<double, Policy::MaxDifficulty + 1> covered{}, usable{};
    for (int level = 1; level <= 60; ++level) {
        const ArrowSessionRef session = MakeLevel(level);
        ASSERT_TRUE(session) << level;
        const ArrowGeneratorResult& board = session->GeneratedResult();
        // An arrow that can never be freed would be absent from the order, so equal sizes mean
        // that each arrow gets its turn.
        const auto order = ArrowLevelGenerator::ClearingOrder(ArrowLevelGenerator::BuildDependencyGraph(board.Arrows));
        ASSERT_EQ(order.size(), board.Arrows.size()) << level;

        // Starting with the reserved centre lets one insert catch both an arrow crossing another
        // and an arrow lying on the centre.
        GridPointSet taken = ArrowSessionFactory::CenterReservePoints({board.GridSizeX, board.GridSizeY});
        for (const ArrowPoints& arrow : board.Arrows) {
            ASSERT_GE(arrow.size(), 2u) << level;
            for (const Vec2Int cell : arrow) {
                ASSERT_TRUE(taken.insert(cell).second) << level;
                ASSERT_TRUE(!board.UsesMaskShape || board.MaskValidPoints->contains(cell)) << level;
            }
            covered[session->DifficultyIndex()] += static_cast<double>(arrow.size());
        }
        usable[session->DifficultyIndex()] += board.ValidPointCount;
    }
    for (int difficulty = Policy::MinDifficulty; difficulty <= Policy::MaxDifficulty; ++difficulty) {
        // The share is taken over the summed boards of a difficulty, so a single sparse board can
        // be made up for by fuller ones. A difficulty that never occurred gives 0 / 0, which fails
        // the comparison too.
        EXPECT_GE(covered[difficulty] / usable[difficulty], 0.95) << "difficulty " << difficulty;
    }
}

TEST_F(Levels, EveryMaskOfTheTableLoadsAndIsReadFromTheBottomUp) {
    for (const auto& [index, row] : GameDataContainer::LevelMasksByIndex())
        EXPECT_TRUE(BoardMask::Load(row.IconPath)) << index;
    // The two rows end differently on purpose, with and without a carriage return. The last row is
    // y = 0, so the mark in the upper row is (0, 1) and the one in the lower row is (1, 0).
    const BoardMask mask = BoardMask::Parse("#..\r\n.#\n");
    EXPECT_EQ(mask.Size, Vec2Int(3, 2));
    EXPECT_EQ(mask.ValidPoints, (GridPointSet{{0, 1}, {1, 0}}));
}

TEST_F(Levels, TheCentreShowsNoDotsWhereACatIsOffered) {
    for (const auto [level, hasDots] : {std::pair{3, false}, {5, false}, {6, true}, {7, false}, {9, true}}) {
        const ArrowGeneratorResult board = MakeLevel(level)->GeneratedResult();
        EXPECT_EQ(board.MaskValidPoints->contains({board.GridSizeX / 2, board.GridSizeY / 2}), hasDots) << level;
    }
    // A board only 3 wide reserves nothing, while a 4 by 4 board gives up even its corner (3, 3).
    EXPECT_TRUE(ArrowSessionFactory::CenterReservePoints({3, 9}).empty());
    EXPECT_TRUE(ArrowSessionFactory::CenterReservePoints({4, 4}).contains({3, 3}));
}

TEST_F(Levels, CatLevelsAndHardOnesPayMoreAndOnlyMainLevelsCount) {
    std::vector<int> rich;
    for (int level = 0; level <= 21; ++level) {
        if (Policy::ResolveLevelClearHeartReward(level, DifficultyType::Normal) == 5) rich.push_back(level);
    }
    EXPECT_THAT(rich, testing::ElementsAre(3, 5, 7, 10, 15, 20));
    EXPECT_EQ(Policy::ResolveLevelClearHeartReward(11, DifficultyType::Hard), 5);

    Save().SetLevel(29);
    // The refused call must leave the level alone: 29 becomes 30 through the second call only.
    EXPECT_FALSE(Policy::TryRecordLevelSuccess(Save(), 3000));
    EXPECT_TRUE(Policy::TryRecordLevelSuccess(Save(), 2000));
    EXPECT_EQ(Save().Level(), 30);
}

TEST_F(Levels, ABoardLeftUnfinishedIsFoundAsItWas) {
    Enter(4);
    TapArrow(0);
    // Arrow 3 is still blocked, so this tap costs a life while arrow 0 flies off. Of 11 arrows 10
    // remain, with one failure to be found again.
    TapArrow(3);
    RunFor(1);
    Leave();

    Enter(4);
    // The ids of the remaining arrows do not move up: arrow 0 is missing and arrow 3 is still
    // arrow 3.
    EXPECT_FALSE(Arrow(0));
    EXPECT_EQ(Game().RemainingArrowCount(), 10);
    EXPECT_EQ(Game().CurrentFailCount(), 1);
    EXPECT_EQ(Arrow(3)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor);
    Leave();

    ArrowSessionManager::RemoveSession("level_4");
    Enter(4);
    EXPECT_EQ(Game().RemainingArrowCount(), 11);
}

TEST_F(Levels, EnteringTwiceLoadsOneScene) {
    int loads = 0;
    // The second call comes before any time has passed, so it meets a load under way. It reports
    // success too, but its callback is not run as well.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ArrowSessionManager::TryEnterLevelFromCurrentProgress([&] { ++loads; }));
    RunFor(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Scenes::FindComponents<GridArrowBoard>().size(), 1u);
}

TEST_F(Levels, AMissingMaskStartsNothingAndIsNotRemembered) {
    // The only mask row points to an image that cannot be loaded.
    LoadTables({{"data_level_mask", "Index,Comment,Difficulty,IconPath,CycleOrder\n1,Lost,1,Puzzle/Masks/Lost,1\n"}});
    Save().SetLevel(6);
    EXPECT_FALSE(ArrowSessionManager::TryEnterLevelFromCurrentProgress());
    EXPECT_FALSE(ArrowSessionContext::HasPending());
    EXPECT_FALSE(Scenes::Find("Arrow"));

    // With the usual tables back, the same level starts, so the failure was not kept.
    LoadTables({});
    Enter(6);
    EXPECT_GT(Game().RemainingArrowCount(), 0);
}

}  // namespace
}  // namespace qm
