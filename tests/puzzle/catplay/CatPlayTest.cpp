/*
 * Plays the three cat games on a loaded board by tapping arrows and letting time run, and checks
 * two level generators directly over many seeds. The fixture loads the scene, starts the mode from
 * a data row it owns, and counts wins through a subscription. Tests then find arrows by their
 * place or state, since the boards are generated. Handles turn false once their arrow is
 * destroyed, which several checks rely on.
 */
#include <map>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "puzzle/catplay/CatPlayActionSceneCoordinator.h"
#include "puzzle/catplay/FishingRodLevelGenerator.h"
#include "puzzle/catplay/FishingRodModeController.h"
#include "puzzle/catplay/MouseToyModeController.h"
#include "puzzle/catplay/YarnLevelGenerator.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "support/PuzzleTest.h"

namespace qm {
namespace {

constexpr int Yarn = 1000, FishingRod = 1001, MouseToy = 1002;

class CatPlay : public PuzzleTest {
protected:
    using PuzzleTest::PuzzleTest;

    void LoadBoard(int actionId) {
        // Row is a copy, so a test can change its parameters and activate again without touching
        // the game data. The action must exist, because the result of Find is dereferenced
        // unchecked.
        Row = *GameDataContainer::CatPlayActionsByIndex().Find(actionId);
        // The pending session is set before the scene is loaded and prepared, so that the board is
        // built for this action. The fixed seed gives the same board on each run.
        ArrowSessionContext::SetPending({.LevelTypeIndex = Row.LevelTypeIndex,
                                         .Seed = 7,
                                         .EntryType = ArrowSessionEntryType::CatPlayAction,
                                         .CatPlayActionId = actionId});
        Scenes::Load("Arrow");
        Puzzle = ArrowSessionManager::PrepareArrowScene();
        _wins = Game().OnLevelClear.Watch([this] { ++Wins; });
    }
    void Activate() { Puzzle.CatPlay->ActivateMode(Row.Index, &Row, Puzzle.GameController); }
    void Play(int actionId) {
        LoadBoard(actionId);
        Activate();
        RunFor(3);
    }
    template <class T = CatPlayActionMode>
    T& Mode() const {
        // Casting to a reference throws std::bad_cast when another mode is active, so a test
        // cannot go on with the wrong one.
        return dynamic_cast<T&>(*Puzzle.CatPlay->ActiveMode());
    }
    void TapAndWait(const Handle<ArrowCore>& arrow) {
        TapAt(arrow->CurrentHeadPoint());
        RunFor(4);
    }
    /// From the innermost ring out: a strand waits as far to one side of the centre as its ring is wide.
    std::vector<Handle<ArrowCore>> Strands() const {
        std::vector<Handle<ArrowCore>> strands = Mode().Arrows();
        // Every handle is dereferenced while sorting, so this must be called while all strands are
        // alive.
        std::ranges::sort(strands, {}, [this](const auto& strand) {
            return glm::distance(strand->OccupiedPoints()[0], Puzzle.Board->Bounds().Center());
        });
        return strands;
    }
    /// What the finished board still shows.
    std::vector<Handle<ArrowCore>> DrawnArrows() const {
        std::vector<Handle<ArrowCore>> drawn;
        // The handle is tested first because the list can still hold destroyed arrows. An arrow
        // that has faded to alpha 0 counts as gone even though its object is active.
        std::ranges::copy_if(Mode().Arrows(), std::back_inserter(drawn), [](const auto& arrow) {
            return arrow && arrow->Object().IsActive() && arrow->GetVisualColor().A > 0;
        });
        return drawn;
    }

    CatPlayActionData Row;
    int Wins = 0;

private:
    Subscription _wins;
};

TEST(YarnLevelGenerator, FitsEveryRingOnTheBoardAndUsesAllSidesAlike) {
    const CatPlayGrid grid{.Size = {9, 9}};
    for (int seed = 0; seed < 20; ++seed) {
        std::map<YarnEntryDirection, int> sides;
        std::set<int> rings;
        for (const YarnArrowPathData& path : YarnLevelGenerator::Generate(grid, seed, 8, 0.8f).ArrowPathData) {
            ++sides[path.EntryDirection];
            rings.insert(path.RingOrder);
            // The centre of a 9 by 9 grid is (4, 4). Ring 0 ends 0.5 away from it and ring 7 ends
            // 4 away, just at the outermost cells.
            EXPECT_NEAR(glm::distance(path.TravelPath.back(), Vec2(4)), 0.5f * (path.RingOrder + 1), 1e-4f);
            for (size_t i = 2; i < path.GuidePath.size(); ++i) {
                const Vec2 before = Normalized(path.GuidePath[i - 1] - path.GuidePath[i - 2]);
                // A dot product above 0.9 keeps each turn between neighbouring pieces below about
                // 26 degrees.
                ASSERT_GT(glm::dot(before, Normalized(path.GuidePath[i] - path.GuidePath[i - 1])), 0.9f) << "a kink";
            }
        }
        EXPECT_EQ(rings.size(), 8u);
        // Eight rings at two a side also prove that four sides are used, as the map holds just the
        // sides that occurred.
        for (const auto& [side, count] : sides) EXPECT_EQ(count, 2);
    }
}

TEST_F(CatPlay, YarnWindsOnlyFromTheInsideOutAndIsWonOnce) {
    Play(Yarn);
    const auto strands = Strands();
    ASSERT_EQ(strands.size(), 8u);
    TapAndWait(strands[3]);
    // The fourth strand can be wound first, but its ring then shuts in the three smaller ones:
    // they set out and come back to Idle. The second tap below unwinds it to make room.
    EXPECT_EQ(strands[3]->State(), ArrowState::StoppedInPath);
    for (int inner = 0; inner < 3; ++inner) {
        TapAt(strands[inner]->CurrentHeadPoint());
        EXPECT_EQ(strands[inner]->State(), ArrowState::Moving);
        RunFor(4);
        EXPECT_EQ(strands[inner]->State(), ArrowState::Idle);
    }
    TapAndWait(strands[3]);

    for (const auto& strand : strands) {
        EXPECT_EQ(Wins, 0);
        TapAndWait(strand);
    }
    EXPECT_EQ(Wins, 1);
    EXPECT_EQ(DrawnArrows().size(), strands.size()) << "the wound ball stays in view";
    TapAndWait(strands.back());
    // If taps still worked after the win, the first would unwind the ring and the second wind it
    // again. Either way the ring must end up wound and the win must not be counted twice.
    TapAndWait(strands.back());
    EXPECT_EQ(strands.back()->State(), ArrowState::StoppedInPath);
    EXPECT_EQ(Wins, 1);
}

// Wound out of order, the rings leave an inner strand with nowhere to go; a tap anywhere on a wound ring unwinds it,
// so the player can always make room and finish.
TEST_F(CatPlay, AnyWoundRingUnwindsAtATapOnItsYarnSoAnOrderMistakeCanBeMended) {
    Play(Yarn);
    const auto strands = Strands();
    ASSERT_EQ(strands.size(), 8u);
    // Ring 3 is left out on purpose, so that the four wider rings close around its place.
    for (const size_t ring : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) TapAndWait(strands[ring]);
    TapAndWait(strands[3]);
    EXPECT_EQ(strands[3]->State(), ArrowState::Idle) << "shut in by the wider rings";

    const Vec2 center = Puzzle.Board->Bounds().Center();
    // The wider rings are opened from the outside in, which leaves 0, 1 and 2 wound. Winding 3 to
    // 7 afterwards is enough to win.
    for (const size_t ring : {7u, 6u, 5u, 4u}) {
        // Across the ball from where its strand came in.
        TapAt(2.f * center - strands[ring]->CurrentHeadPoint());
        RunFor(4);
        EXPECT_EQ(strands[ring]->State(), ArrowState::Idle) << ring;
    }
    for (const size_t ring : {3u, 4u, 5u, 6u, 7u}) TapAndWait(strands[ring]);
    EXPECT_EQ(Wins, 1);
}

TEST_F(CatPlay, StartingAgainReplacesThePlayInProgress) {
    Play(Yarn);
    const auto before = Strands();
    TapAndWait(before.back());
    // The fraction is dropped, so 2.5 asks for two strands and the new play cannot be mistaken for
    // the old one with its eight.
    Row.Param0 = 2.5f;
    Activate();
    RunFor(3);
    // The old strands are destroyed by the restart, including those that were never tapped.
    EXPECT_FALSE(before.front());
    ASSERT_EQ(Strands().size(), 2u);
    for (const auto& strand : Strands()) TapAndWait(strand);
    EXPECT_EQ(Wins, 1);
}

TEST_F(CatPlay, RodBoardsBlockThePawAndCanAlwaysBeCleared) {
    for (int seed = -10; seed < 30; ++seed) {
        const FishingRodLevelData level = FishingRodLevelGenerator::Generate({.Size = {13, 13}}, 1000, seed);
        std::vector<ArrowPoints> arrows{{level.MainArrowPoints.begin(), level.MainArrowPoints.end()}};
        GridPointSet taken;
        for (const auto& points : level.BlockerArrowPoints) {
            arrows.emplace_back(points.begin(), points.end());
            // Insertion fails on a cell that is already taken, so no two blockers overlap. The
            // paw's own cells are not put in this set.
            for (const Vec2Int cell : arrows.back()) ASSERT_TRUE(taken.insert(cell).second) << seed;
        }
        // Row 6 is the paw's row, so at least one blocker lies in its way and no board is won from
        // the start.
        EXPECT_TRUE(std::ranges::any_of(taken, [](Vec2Int cell) { return cell.y == 6 && cell.x >= 8; })) << seed;
        // The paw is part of the graph as well. Without a cycle there is an order in which every
        // arrow can leave.
        EXPECT_FALSE(ArrowLevelGenerator::HasCycle(ArrowLevelGenerator::BuildDependencyGraph(arrows))) << seed;
    }
}

TEST_F(CatPlay, ThePawIgnoresTapsAndReachesTheToyOnceItsRowIsClear) {
    Play(FishingRod);
    const Handle<ArrowCore> paw = Mode<FishingRodModeController>().MainArrow();
    TapAt(paw->CurrentHeadPoint());
    EXPECT_EQ(paw->State(), ArrowState::Idle);

    // The paw is excluded because it ignores taps. The handle check matters since arrows that have
    // left stay in the list as empty handles.
    const auto isFree = [&](const auto& arrow) { return arrow && arrow != paw && arrow->WouldEscape(); };
    while (!paw->WouldEscape() && Wins == 0) {
        const auto next = std::ranges::find_if(Mode().Arrows(), isFree);
        ASSERT_NE(next, Mode().Arrows().end());
        TapAndWait(*next);
        ASSERT_FALSE(*next);
    }
    // Nothing tapped the paw after its row cleared: it sets off by itself, and the win arrives
    // during the wait after the last blocker.
    EXPECT_EQ(Wins, 1);
    EXPECT_EQ(paw->CurrentHeadPoint(), Vec2(12, 6));
    // The ignored tap on the paw at the start was not charged as a failure.
    EXPECT_EQ(Game().CurrentFailCount(), 0);
    // The blockers still in the pond have faded away, and only the paw on its toy is left.
    EXPECT_GT(std::ranges::count_if(Mode().Arrows(), [](const auto& arrow) { return bool(arrow); }), 1);
    EXPECT_EQ(DrawnArrows(), std::vector{paw});
}

class CatPlayOnOneDot : public CatPlay {
protected:
    // The replaced row keeps index 1001 but sets GridSize to 1, which leaves no cell for a
    // blocker.
    CatPlayOnOneDot()
        : CatPlay({{"data_cat_play_action",
                    "Index,Name,RequiredLevel,SuccessRewardAmount,LevelTypeIndex,GridSize,IsGridHintActive,Param0,"
                    "Param1,Param2,IconPath\n1001,Rod,1,2,3001,1,1,,,,"}}) {}
};

TEST_F(CatPlayOnOneDot, WithNoBlockersThePawGoesAtOnce) {
    Play(FishingRod);
    ASSERT_EQ(Mode().Arrows().size(), 1u);
    // No tap is made: the win comes within the time that Play lets run.
    EXPECT_EQ(Wins, 1);
}

TEST_F(CatPlay, ThreeCatchesWinTheMouseAndAMissCountsForNothing) {
    Play(MouseToy);
    auto& mode = Mode<MouseToyModeController>();
    // Time advances one tick at a time until the mouse comes within 0.3 of the point, so the point
    // has to lie on its route.
    const auto waitForMouseNear = [&](Vec2 point) {
        while (glm::distance(Vec2(mode.MouseToyTarget()->Position()), point) > 0.3f) Tick();
    };
    const Handle<ArrowCore> up = mode.Arrows()[0];
    waitForMouseNear({4, 0});
    TapAndWait(up);
    // The mouse is at the far end when this paw strikes, so it returns with nothing and the count
    // stays at 0.
    EXPECT_EQ(mode.CurrentCatchCount(), 0);

    for (int catches = 1; catches <= 3; ++catches) {
        waitForMouseNear({4.2f, 8});
        EXPECT_EQ(Wins, 0);
        TapAt(up->CurrentHeadPoint());
        RunFor(0.4f);
        ASSERT_EQ(mode.CurrentCatchCount(), catches);
        const Vec3 caughtAt = mode.MouseToyTarget()->Position();
        // While the caught mouse is held, the other paw must not react and the mouse must stay
        // where it is.
        TapAt(mode.Arrows()[1]->CurrentHeadPoint());
        EXPECT_EQ(mode.Arrows()[1]->State(), ArrowState::Idle);
        EXPECT_EQ(mode.MouseToyTarget()->Position(), caughtAt);
        RunFor(2);
        // After the third catch the paws leave the board, so being back at Idle is expected just
        // for the first two.
        if (Wins == 0) EXPECT_EQ(up->State(), ArrowState::Idle);
    }
    EXPECT_EQ(Wins, 1);
    EXPECT_TRUE(DrawnArrows().empty()) << "the paws leave the board";
}

TEST_F(CatPlay, APawThatArrivesDuringAnothersCatchComesStraightBack) {
    Play(MouseToy);
    auto& mode = Mode<MouseToyModeController>();
    for (const auto& paw : mode.Arrows()) {
        // Taps are ignored during a catch, so the paws are launched directly, with a validator
        // that lets each of them go. They are all under way together, but one catch is counted and
        // the others return to Idle.
        paw->EscapeValidator = [](const ArrowCore&) { return true; };
        paw->TryLaunch();
    }
    RunFor(2);
    EXPECT_EQ(mode.CurrentCatchCount(), 1);
    for (const auto& paw : mode.Arrows()) EXPECT_EQ(paw->State(), ArrowState::Idle);
}

}  // namespace
}  // namespace qm
