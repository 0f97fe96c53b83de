/*
 * Plays levels with a cat in them, using simulated taps and simulated time, and reads back the
 * cat's state, position and animation clip. The roaming cat's tests enter a level, invite the cat
 * and then place it; that order matters, since the cat belongs to the entered puzzle. From there a
 * test either lets time pass or feeds presses and moves at screen points derived from the cat's
 * feet or an arrow's head. The last test uses the preview manager's cat in the middle of the board
 * instead, and that manager has no instance until a level is entered.
 */
#include "engine/skeleton/SkeletonAnimation.h"
#include "puzzle/cats/ArrowNaturePreviewManager.h"
#include "puzzle/cats/LevelCatAnimations.h"
#include "puzzle/cats/LevelCatController.h"
#include "support/PuzzleTest.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

// Reads the clip on track 0 of the skeleton found below the object. A skeleton with a clip playing
// must exist, because nothing on the way is checked for null.
std::string_view ClipOf(const SceneObject& cat) {
    return cat.GetComponentInChildren<SkeletonAnimation>(Inactive::Include)->State()->Current(0)->AnimationName();
}

class LevelCat : public PuzzleTest {
protected:
    // May be called repeatedly on the same cat: tests do so to reach another resting pose and to
    // see that the scale stays as it was.
    void Invite() { Cat().Initialize(Puzzle.Board, Puzzle.GameController, Puzzle.Input, 1000, "tabby"); }
    // The position is set last, so it overrides wherever the cat stood after being invited.
    void EnterWithCatAt(int level, Vec2 position) {
        Enter(level);
        Invite();
        Cat().Object().SetPosition(position);
    }
    LevelCatController& Cat() const { return *Puzzle.LevelCat; }
    Vec2 Feet() const { return Cat().Object().Position(); }
    Vec2 Chest() const { return Feet() + Vec2(0, 0.9f); }
    // The search result is dereferenced unchecked, so the entered level must hold at least one
    // arrow that would escape.
    Handle<ArrowCore> FreeArrow() const {
        return *std::ranges::find_if(Game().SpawnedArrows(), [](const auto& arrow) { return arrow->WouldEscape(); });
    }
};

TEST_F(LevelCat, PawsArrowsByItselfAndNeverCostsALife) {
    EnterWithCatAt(6, {0, 0});
    int bumps = 0;
    // Which arrow the cat will pick is not known beforehand, so collisions are counted on all of
    // them.
    for (const auto& arrow : Game().SpawnedArrows()) arrow->OnCollisionConfirmed.Subscribe(&Game(), [&] { ++bumps; });
    // The cat chooses its own moment, so the loop allows up to 600 simulated seconds and stops at
    // the first bump.
    for (int second = 0; second < 600 && bumps == 0; ++second) RunFor(1);
    EXPECT_GT(bumps, 0);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
}

TEST_F(LevelCat, RunsToTheFirstArrowWhenAskedAndGroomsAfterTheWin) {
    EnterWithCatAt(1, {-3, 0});
    const Handle<ArrowCore> first = Arrow(0);
    Cat().ForceEnterTouchingArrowImmediate();
    // Ticking frame by frame stops right where the hit clip starts, so the 0.3 seconds below are
    // measured from the start of the swing.
    for (int frame = 0; frame < 300 && ClipOf(Cat().Object()) != "behavior@paw_hit_1shot"; ++frame) Tick();
    // The arrow goes as the paw comes down, not as the swing begins.
    EXPECT_EQ(first->State(), ArrowState::Idle);
    RunFor(0.3f);
    EXPECT_EQ(first->State(), ArrowState::Moving);
    // The cat halts 1.25 to the left of the arrow's first point: for a point at (4, 4) its feet
    // are at (2.75, 4).
    EXPECT_EQ(Feet(), first->OccupiedPoints()[0] - Vec2(1.25f, 0));

    Game().TriggerLevelClear();
    RunFor(20);
    EXPECT_EQ(Cat().State(), LevelCatState::LevelClear);
    EXPECT_EQ(ClipOf(Cat().Object()), "behavior@groom_paw_loop");
}

TEST_F(LevelCat, JumpsWhenTappedAndStaysWhereItIsCarried) {
    EnterWithCatAt(2, {1, 1});
    const Vec3 scale = Cat().Object().LocalScale();
    TapAt(Chest());
    EXPECT_EQ(Cat().State(), LevelCatState::TouchReaction);
    EXPECT_EQ(Feet(), Vec2(1, 1));

    // The tick between press and move lets the press be handled at the chest first. The cat then
    // keeps its offset to the pointer: feet at (1, 1) and a move by (2, 1) end near (3, 2).
    InputFeed::Press(OnScreen(Chest()));
    Tick();
    InputFeed::Move(OnScreen(Chest() + Vec2(2, 1)));
    RunFor(3);
    EXPECT_EQ(ClipOf(Cat().Object()), "behavior@struggle_loop");
    InputFeed::Release();
    Tick();
    EXPECT_EQ(Cat().State(), LevelCatState::Idle);
    EXPECT_LT(glm::distance(Feet(), Vec2(3, 2)), 0.05f);
    EXPECT_EQ(Cat().Object().LocalScale(), scale);
    EXPECT_EQ(Cat().Object().LocalRotation(), Vec3(0));

    // Inviting the cat again must not multiply a scale that has already been applied.
    Invite();
    EXPECT_EQ(Cat().Object().LocalScale(), scale);
}

TEST_F(LevelCat, IsCarriedFromAnyPartOfItsFigureInEveryRestingPose) {
    EnterWithCatAt(6, {0, 0});
    using namespace LevelCatAnimations;
    // A pose cannot be asked for directly, so the cat is invited again, up to 200 times, until the
    // wanted clip plays. Each point pressed gets this fresh start, since carrying the cat changes
    // its clip.
    for (const std::string_view clip : {AnimSitLoop, AnimLoafLoop, AnimGroomPawLoop, AnimBellyUpLoop, AnimKneadLoop}) {
        for (int row = 1; row < 6; ++row) {
            for (int column = 1; column < 6; ++column) {
                // Lying on the board, so that an arrow lies under many of the points pressed.
                for (int tries = 0; tries < 200 && ClipOf(Cat().Object()) != clip; ++tries) Invite();
                Cat().Object().SetPosition(Vec2(0, 0));
                Tick();
                // Read after the tick, so that the bounds belong to the new position and pose.
                const Rect drawn = Cat().Figure()->Animation()->Bounds();
                const Vec2 point = drawn.Min + drawn.Size() * Vec2(column, row) / 6.f;
                // The bounds are a rectangle around the figure, so some grid points fall on empty
                // corners; these are passed over.
                if (!Cat().IsFigureDrawnAt(point)) continue;
                InputFeed::Press(OnScreen(point));
                Tick();
                InputFeed::Move(OnScreen(point + Vec2(0, 1.5f)));
                RunFor(0.2f);
                EXPECT_EQ(ClipOf(Cat().Object()), "behavior@struggle_loop") << clip << " at " << column << ", " << row;
                InputFeed::Release();
                Tick();
            }
        }
    }
}

TEST_F(LevelCat, StartsAtATappedArrowThatFliesPast) {
    EnterWithCatAt(1, {0, 0});
    const Handle<ArrowCore> arrow = FreeArrow();
    // The cat is put ahead of the arrow on its line of flight, six tail-to-head lengths beyond the
    // head. A straight arrow from (1, 4) to (3, 4) would put it at (15, 4).
    const Vec2 head = arrow->CurrentHeadPoint();
    // Too far off to think of chasing it.
    Cat().Object().SetPosition(head + (head - arrow->CurrentTailPoint()) * 6.f);
    TapAt(head);
    for (int frame = 0; frame < 60 && Cat().State() == LevelCatState::Idle; ++frame) Tick();
    EXPECT_EQ(Cat().State(), LevelCatState::TouchReaction);
}

TEST_F(LevelCat, LyingInAnArrowsWayBlocksNothing) {
    EnterWithCatAt(2, {0, 0});
    const Handle<ArrowCore> arrow = FreeArrow();
    const Vec2 head = arrow->CurrentHeadPoint();
    // One unit ahead of the head, in the direction of flight, so the arrow has to pass through the
    // cat.
    Cat().Object().SetPosition(head + Normalized(head - arrow->CurrentTailPoint()));
    Cat().PauseActions();
    EXPECT_TRUE(arrow->WouldEscape());
    EXPECT_TRUE(arrow->TryLaunch());
    RunFor(2);
    // The handle turns false once the arrow has left and its object is gone.
    EXPECT_FALSE(arrow);
    EXPECT_EQ(Game().CurrentFailCount(), 0);
}

TEST_F(LevelCat, LetsTapsThroughWhilePausedAndLeavesNothingBehind) {
    EnterWithCatAt(2, {0, 0});
    const Handle<ArrowCore> arrow = FreeArrow();
    // Chest() lies 0.9 above the feet, so this puts it exactly on the arrow's head and one tap
    // hits both.
    Cat().Object().SetPosition(arrow->CurrentHeadPoint() - Vec2(0, 0.9f));
    Cat().PauseActions();
    TapAt(Chest());
    EXPECT_EQ(arrow->State(), ArrowState::Moving);
    EXPECT_EQ(Cat().State(), LevelCatState::Paused);

    Cat().Cleanup();
    // After the cleanup, neither resuming nor a level clear may wake the cat again.
    Cat().ResumeActions();
    Game().TriggerLevelClear();
    EXPECT_EQ(Cat().State(), LevelCatState::Inactive);
    EXPECT_EQ(Cat().CatInstanceId(), "");
    EXPECT_FALSE(Puzzle.Input->PointerDownInterceptor);
}

using CenterCat = PuzzleTest;

TEST_F(CenterCat, AStrayStrugglesInItsTangleUntilItIsFreed) {
    EXPECT_FALSE(ArrowNaturePreviewManager::HasInstance());
    Enter(3);
    const auto preview = ArrowNaturePreviewManager::Instance();
    const Handle<SceneObject> cat = preview->TryGetPreviewVisualTransform();
    const Handle<SceneObject> tangle = cat->Find("spr_tile_obj_2000_mid_front");
    EXPECT_FALSE(cat->IsActive());
    // A refused skin leaves the cat hidden, while an accepted one returns true. The second
    // argument decides whether the tangle and the struggle clip are shown.
    EXPECT_FALSE(preview->TryApplyCatSkin(0, true));

    ASSERT_TRUE(preview->TryApplyCatSkin(1001, true));
    preview->ApplyGridCenterPosition();
    preview->SetVisible(true);
    EXPECT_EQ(Vec2(preview->Object().Position()), Puzzle.Board->Bounds().Center());
    EXPECT_EQ(ClipOf(*cat), "behavior@struggle_loop");
    EXPECT_TRUE(tangle->IsActive());
    preview->PlayPreviewFrontHideAnimation();
    // Hiding shrinks the tangle to zero scale.
    RunFor(0.3f);
    EXPECT_EQ(tangle->LocalScale(), Vec3(0));

    ASSERT_TRUE(preview->TryApplyCatSkin(1001, false));
    EXPECT_FALSE(tangle->IsActive());
    EXPECT_NE(ClipOf(*cat), "behavior@struggle_loop");
}

}  // namespace
}  // namespace qm
