/*
 * Plays whole boards by tapping or launching arrows and checks the rules of blocking, losing
 * lives, reviving, colours and hints. A test enters a level, lets the arrows be drawn in where
 * that matters, and then acts through screen taps or directly on an arrow. Several tests compare
 * the running game with the generator's dependency graph, whose indices are the arrow ids.
 * Sessions persist by level name, so the tests that go through many boards remove each one after
 * leaving.
 */
#include <gmock/gmock.h>

#include "core/Random.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "puzzle/generator/ArrowLevelGenerator.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "support/PuzzleTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

/// On level 4, arrow 0 is free and blocks 1 and 2; 3 waits for 1, and 4 for 2.
class Play : public PuzzleTest {
protected:
    // Writes the events of the current game into one list, so a test can check their order as well
    // as their number. It has to follow Enter, as the game it listens to belongs to the level.
    void Listen() {
        _watches.push_back(Game().OnLifeChanged.Watch([this](int n) { Heard.push_back(fmt::format("life {}", n)); }));
        _watches.push_back(Game().OnArrowCollisionFailed.Watch([this] { Heard.push_back("bump"); }));
        _watches.push_back(Game().OnGameOver.Watch([this] { Heard.push_back("lost"); }));
        _watches.push_back(Game().OnLevelClear.Watch([this] { Heard.push_back("won"); }));
    }
    // Meant for blocked arrows: a free one flies off, and the handle would then be empty when its
    // state is read. A failed assertion leaves this helper only, and the calling test goes on.
    void Bump(int id) {
        TapArrow(id);
        ASSERT_TRUE(RunUntil([&] { return Arrow(id)->State() == ArrowState::Idle; }, 3));
    }

    bool IsDrawnIn() const {
        return std::ranges::all_of(Game().SpawnedArrows(),
                                   [](const auto& arrow) { return arrow->CanProcessClickInput(); });
    }

    std::vector<std::string> Heard;

private:
    // Declared after the list, so it is destroyed first and no callback can write to a list that
    // is gone.
    std::vector<Subscription> _watches;
};

TEST_F(Play, TheLargestKindOfBoardIsWonByTappingInTheGeneratorsOrder) {
    Enter(10);
    Listen();
    // Seen whole, as the board first shows. A long arrow is drawn in for longer, and until then it is no obstacle.
    Puzzle.CameraController->FitBoard(false);
    ASSERT_TRUE(RunUntil([this] { return IsDrawnIn(); }, 10));
    const auto graph = ArrowLevelGenerator::BuildDependencyGraph(Game().Session()->GeneratedResult().Arrows);
    const auto blockers = ArrowLevelGenerator::CountBlockers(graph);
    // An arrow counts as free in the graph when nothing has to leave before it, which must match
    // what the arrow finds on the board.
    for (int id = 0; id < std::ssize(blockers); ++id) EXPECT_EQ(Arrow(id)->WouldEscape(), blockers[id] == 0) << id;

    for (const int id : ArrowLevelGenerator::ClearingOrder(graph)) {
        // A head outside the view could not be tapped; checking here tells a fault of the camera
        // from one of the rules.
        ASSERT_TRUE(Puzzle.Input->IsInsideGameView(OnScreen(Arrow(id)->CurrentHeadPoint())));
        // No pause is needed between taps, because an arrow launched free no longer blocks the
        // others.
        TapArrow(id);
    }
    // The list holds the win alone, so no tap caused a bump. Arrows may still be flying, hence the
    // wait that follows.
    EXPECT_THAT(Heard, ElementsAre("won"));
    EXPECT_TRUE(RunUntil([] { return Scenes::FindComponents<ArrowCore>().empty(); }, 8));
}

TEST_F(Play, OnEveryFreshBoardTheGameAndTheGeneratorAgreeOnWhichArrowsAreFree) {
    // Besides the shipped rows, longer and more winding arrows than those, also heading into the middle.
    const std::string longer =
        "Index,Difficulty,DifficultyType,MinArrowLength,MaxArrowLength,AllowTurn,TurnChance,MaxTurns,MinTurnSpacing,"
        "PreferLowEdgeCandidate,ReserveCenter,PreferMinArrowLength\n"
        "1,1,Normal,4,12,1,0.5,4,1,1,1,8\n2,2,Normal,4,16,1,0.9,6,1,1,0,10\n"
        "3,3,Normal,4,20,1,0.5,4,1,1,0,12\n4,4,Hard,4,40,1,0.5,4,1,0,1,30\n";
    for (const bool isLonger : {false, true}) {
        if (isLonger) LoadTables({{"data_level_difficulty", longer}});
        for (int seed = 1; seed <= 50; ++seed) {
            // Seeded before entering, because that is when the board is made.
            Random::SeedProcess(seed);
            // Cycles through levels 6 to 10: seed 7 gives level 8.
            const int level = 6 + seed % 5;
            Enter(level);
            ASSERT_TRUE(RunUntil([this] { return IsDrawnIn(); }, 10));
            const auto graph = ArrowLevelGenerator::BuildDependencyGraph(Game().Session()->GeneratedResult().Arrows);
            const auto blockers = ArrowLevelGenerator::CountBlockers(graph);
            for (int id = 0; id < std::ssize(blockers); ++id)
                ASSERT_EQ(Arrow(id)->WouldEscape(), blockers[id] == 0) << "level " << level << " seed " << seed;
            // Launches follow each other without any time passing, so each check relies on the
            // earlier arrows having cleared the way at their launch.
            for (const int id : ArrowLevelGenerator::ClearingOrder(graph)) {
                ASSERT_TRUE(Arrow(id)->WouldEscape()) << "level " << level << " seed " << seed << " arrow " << id;
                ASSERT_TRUE(Arrow(id)->TryLaunch());
            }
            EXPECT_TRUE(Game().Session()->IsCleared());
            Leave();
            RunFor(0.1f);
            // Ensures that the next seed with this level gets a new board and not this session.
            ArrowSessionManager::RemoveSession(fmt::format("level_{}", level));
        }
    }
}

TEST_F(Play, EachArrowCostsOneLifeEvenAcrossARevive) {
    Enter(4);
    Listen();
    // Arrow 1 pays at its first bump only, then 2 and 3 pay one life each, and the third life ends
    // the game.
    for (const int id : {1, 1, 2, 3}) Bump(id);
    EXPECT_THAT(Heard, ElementsAre("bump", "life 1", "bump", "bump", "life 2", "bump", "life 3", "lost"));
    EXPECT_EQ(Arrow(2)->CurrentHeadPoint(), Vec2(3, 7));

    // Reviving resets the count of failures but not which arrows have paid, so the later bump of
    // arrow 1 leaves the count at 0.
    Game().Revive();
    Game().RebuildFromSession(Game().Session(), true);
    EXPECT_FALSE(Arrow(0)->TryLaunch()) << "it is still being drawn in";
    RunFor(1);
    Bump(1);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
}

TEST_F(Play, TheCatsLaunchIsFreeOnceAndInfiniteLifeAlways) {
    Enter(4);
    // The registration covers one launch: the first bump of arrow 1 is free and the second costs a
    // life. Arrow 2 then bumps under infinite life, which leaves the total at 1.
    Game().RegisterCatLaunchedArrow(1);
    Bump(1);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
    Bump(1);
    Game().SetInfiniteLife(true);
    Bump(2);
    Game().SetInfiniteLife(false);
    EXPECT_EQ(Game().CurrentFailCount(), 1);
}

TEST_F(Play, AnArrowLaunchedFreeClearsTheWayAtOnce) {
    Enter(4);
    Listen();
    ASSERT_EQ(Arrow(1)->CalculatePath().CollidedArrow, Arrow(0));
    TapArrow(0);
    // Arrow 0 has only just set off, so arrow 1 is launched behind it instead of onto an empty
    // board.
    RunFor(0.1f);
    ASSERT_TRUE(Arrow(1)->CanProcessClickInput());
    TapArrow(1);
    RunFor(2);
    EXPECT_THAT(Heard, testing::IsEmpty());
    EXPECT_EQ(Game().CurrentFailCount(), 0);
    EXPECT_FALSE(Arrow(1));
}

TEST_F(Play, AFailedArrowLooksAsItDidOnceItIsFreeAndStillCostsNothing) {
    Enter(4);
    const Color plain = Arrow(1)->GetVisualColor();
    Bump(1);
    // As the failure's feedback paints it.
    Game().RefreshPersistentArrowVisual(*Arrow(1));
    EXPECT_EQ(Arrow(1)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor);
    // Launching the blocker is enough to give arrow 1 its colour back. Arrow 2 waited for the same
    // blocker but had not failed, so it has nothing to lose.
    TapArrow(0);
    EXPECT_EQ(Arrow(1)->GetVisualColor(), plain);
    EXPECT_EQ(Arrow(2)->GetVisualColor(), Arrow(2)->OriginalColor());

    // One that is still blocked stays red.
    Bump(3);
    Game().RefreshPersistentArrowVisual(*Arrow(3));
    EXPECT_EQ(Arrow(3)->GetVisualColor(), ArrowGameSession::NatureFailureArrowColor);
    // Arrow 1 flies off at no further cost and frees arrow 3. The two failures counted at the end
    // are the first bumps of 1 and 3.
    TapArrow(1);
    EXPECT_EQ(Arrow(3)->GetVisualColor(), Arrow(3)->OriginalColor());
    EXPECT_EQ(Game().CurrentFailCount(), 2);
}

TEST_F(Play, AFailedArrowWhoseWayIsClearComesBackPlainAfterARevive) {
    Enter(4);
    Bump(1);
    Bump(2);
    Bump(3);
    // Tapped after the third failure, so that arrow 1 is free by the time the board is rebuilt.
    TapArrow(0);
    RunFor(2);
    Game().Revive();
    Game().RebuildFromSession(Game().Session(), true);
    // Its blocker has gone: once it has been drawn in, nothing says red.
    ASSERT_TRUE(RunUntil([&] { return IsDrawnIn(); }, 5));
    EXPECT_EQ(Arrow(1)->GetVisualColor(), Arrow(1)->OriginalColor());
    TapArrow(1);
    EXPECT_EQ(Arrow(1)->State(), ArrowState::Moving);
}

TEST_F(Play, AnArrowBlocksWhereItIsNow) {
    Enter(4);
    // The first point is the head and the second gives the direction: arrow 0 flies right from (3,
    // 4), and arrow 6 flies up the column x = 4.
    Arrow(0)->SetOccupiedPoints({{3, 4}, {2, 4}});
    Arrow(6)->SetOccupiedPoints({{4, 3}, {4, 2.5f}});
    EXPECT_EQ(Arrow(6)->CalculatePath().CollidedArrow, Arrow(4));
    // Launched this way, a blocked arrow stays where it hit instead of coming back. Arrow 0 now
    // stands in the column of arrow 6, nearer than arrow 4, and becomes its obstacle.
    ASSERT_TRUE(Arrow(0)->TryLaunch(true));
    RunFor(1);
    EXPECT_EQ(Arrow(0)->State(), ArrowState::StoppedInPath);
    EXPECT_EQ(Arrow(6)->CalculatePath().CollidedArrow, Arrow(0));

    // A tap on a stopped arrow sends it back to its starting place.
    TapArrow(0);
    RunFor(1);
    EXPECT_EQ(Arrow(0)->CurrentHeadPoint(), Vec2(3, 4));
}

TEST_F(Play, AValidatedLaunchHoldsAtItsHitAndComesBack) {
    Enter(1);
    const auto arrow = Arrow(0);
    arrow->SetOccupiedPoints({{2, 4}, {1, 4}});
    // Reports a hit when the head reaches x = 3, one step from its start at (2, 4).
    arrow->EscapeValidator = [](const ArrowCore& self) { return self.CurrentHeadPoint().x == 3; };
    arrow->HoldOnEscapeValidatedHit = true;
    // Both ways of checking must stop at the same cell. The second round can start from the same
    // place because the release brought the arrow home.
    for (const bool onArrival : {false, true}) {
        arrow->ValidateEscapeOnStepArrival = onArrival;
        ASSERT_TRUE(arrow->TryLaunch());
        RunFor(1);
        EXPECT_EQ(arrow->State(), ArrowState::StoppedInPath);
        EXPECT_EQ(arrow->CurrentHeadPoint(), Vec2(3, 4));
        arrow->ReleaseEscapeHold();
        RunFor(1);
        EXPECT_EQ(arrow->CurrentHeadPoint(), Vec2(2, 4));
    }
}

TEST_F(Play, ACustomPathStopsAtItsEndOrTurnsBackWhenBlocked) {
    Enter(1);
    const auto arrow = Arrow(0);
    // Captured by reference, so clearing it after the first round opens the path for the second.
    bool isBlocked = true;
    arrow->ConfigureCustomTravelPath(
        {{5, 4}, {5, 3}, {5, 2}}, [&](Vec2 at) { return isBlocked && at.y == 2; }, true, true);
    // While (5, 2) is blocked the arrow returns to its start at (4, 4); once it is open, the arrow
    // stops at the end of the path.
    for (const Vec2 end : {Vec2(4, 4), Vec2(5, 2)}) {
        ASSERT_TRUE(arrow->TryLaunch());
        RunFor(1);
        EXPECT_EQ(arrow->CurrentHeadPoint(), end);
        isBlocked = false;
    }
}

TEST_F(Play, AHintComesAfterAPauseAndStaysOnAFreeArrowUntilItLeaves) {
    Enter(6);
    EXPECT_FALSE(Game().ShouldShowHint());
    RunFor(3.5f);
    EXPECT_TRUE(Game().ShouldShowHint());
    // Compared further down with the arrows in the scene, to show that the hint has left no extra
    // one behind.
    const size_t arrows = Game().SpawnedArrows().size();
    EXPECT_TRUE(Await(Game().PlayHintPresentationAsync(Puzzle.CameraController)));
    const auto hinted = Arrow(*Game().Session()->HintedArrowIds().begin());
    EXPECT_TRUE(hinted->WouldEscape());
    EXPECT_EQ(hinted->GetVisualColor(), ArrowGameSession::NatureHintArrowColor);
    const auto isSewnAsHinted = [](const Handle<ArrowCore>& arrow) { return arrow->HasHintedLook(); };
    EXPECT_EQ(std::ranges::count_if(Game().SpawnedArrows(), isSewnAsHinted), 1);
    EXPECT_TRUE(hinted->HasHintedLook());
    EXPECT_EQ(Scenes::FindComponents<ArrowCore>().size(), arrows);
    // The hint shown before is still standing, so a second request is turned down.
    EXPECT_FALSE(Await(Game().PlayHintPresentationAsync({})));

    TapArrow(hinted->ArrowId());
    // The first hint moved the view, and the next may lie anywhere.
    Puzzle.CameraController->FitBoard(false);
    const auto second = Game().PlayHintPresentationAsync({});
    RunFor(0.3f);
    // Launching the hinted arrow ends the presentation early, and it still counts as played.
    TapArrow(*Game().Session()->HintedArrowIds().begin());
    EXPECT_TRUE(Await(second, 0.1f));

    const auto third = Game().PlayHintPresentationAsync(Puzzle.CameraController);
    RunFor(0.8f);
    // Leaving in the middle of the presentation must let the task finish, or whoever awaits it
    // would hang.
    Leave();
    EXPECT_TRUE(Await(third, 1));
}

TEST_F(Play, AnArrowWhoseWayIsFreeOnlyWhileItsBlockerIsAwayIsNoHint) {
    // On some board, a blocked arrow that bumps and comes back leaves the way of an arrow behind it for a while.
    bool isSeen = false;
    for (int level = 6; level <= 10 && !isSeen; ++level) {
        Enter(level);
        ASSERT_TRUE(RunUntil([this] { return IsDrawnIn(); }, 10));
        const std::vector<Handle<ArrowCore>> arrows = Game().SpawnedArrows();
        for (const auto& away : arrows) {
            if (isSeen || away->WouldEscape()) continue;
            // Collects the arrows whose first obstacle is the one about to be sent off; without
            // any, the attempt shows nothing.
            std::vector<Handle<ArrowCore>> behind;
            for (const auto& arrow : arrows) {
                if (arrow->CalculatePath().CollidedArrow == away) behind.push_back(arrow);
            }
            if (behind.empty()) continue;
            ASSERT_TRUE(away->TryLaunch());
            // Searches anew at each call, because whether an arrow would escape changes while its
            // blocker moves.
            const auto freed = [&] { return std::ranges::find_if(behind, &ArrowCore::WouldEscape); };
            // The result is ignored on purpose: the blocker may come home without having opened a
            // way, and then the next arrow is tried.
            RunUntil([&] { return freed() != behind.end() || away->State() == ArrowState::Idle; }, 3);
            Handle<ArrowCore> seen;
            if (const auto arrow = freed(); arrow != behind.end()) {
                isSeen = true;
                seen = *arrow;
                // The plain check looks at the board of this moment, whereas the check at rest
                // reckons with the blocker coming back.
                EXPECT_FALSE(Game().WouldEscapeAtRest(**arrow)) << "level " << level;
                const auto hint = Game().PlayHintPresentationAsync({});
                // The arrow is chosen as soon as the hint is requested, while the blocker is still
                // away, so it can be read before awaiting.
                ASSERT_EQ(Game().Session()->HintedArrowIds().size(), 1u);
                EXPECT_NE(Arrow(*Game().Session()->HintedArrowIds().begin()), *arrow);
                Game().ResetHintState(true);
                EXPECT_TRUE(Await(hint, 1));
            }
            // The next arrow may be tried only when this one is home, or two absences would mix.
            ASSERT_TRUE(RunUntil([&] { return away->State() == ArrowState::Idle; }, 3));
            if (seen) EXPECT_FALSE(seen->WouldEscape()) << "it was blocked all along";
        }
        Leave();
        RunFor(0.1f);
        ArrowSessionManager::RemoveSession(fmt::format("level_{}", level));
    }
    // Without this, the test would pass even if the case had not come up on any board.
    EXPECT_TRUE(isSeen);
}

TEST_F(Play, BeginnersGetNoHints) {
    Enter(4);
    // Well beyond the 3.5 seconds after which level 6 offers a hint.
    RunFor(6);
    EXPECT_FALSE(Game().ShouldShowHint());
}

TEST_F(Play, TheDotsVanishFromTheCentreOutwards) {
    Enter(1);
    const auto scale = [&](int index) {
        return Puzzle.Board->Points()[index]->VisualSpriteRenderer()->Object().LocalScale().x;
    };
    const float rest = scale(0);
    const auto pulse = Puzzle.Board->PlayPointPulseAsync();
    // Three frames in, dot 12 has begun to swell while dot 0 has not been reached. By the end dot
    // 0 has shrunk to nothing.
    Tick(3);
    EXPECT_GT(scale(12), rest);
    EXPECT_EQ(scale(0), rest);
    Await(pulse, 1);
    EXPECT_EQ(scale(0), 0);
}

}  // namespace
}  // namespace qm
