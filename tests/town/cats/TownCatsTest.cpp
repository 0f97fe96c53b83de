/*
 * Lets cats live in a plain town and checks how they walk, rest, sit, sleep, are carried and gain
 * or lose happiness. A test first writes cat records to the save, then loads the town and adds the
 * systems that spawn those cats and keep their happiness, and then builds furniture, after which
 * the walkable ground is built again. Cats are reached through their save records, and seats
 * through handles from the town's registry. States are mostly waited for up to a limit, as a cat's
 * own decisions make exact times uncertain. The long runs check rules that must hold in any
 * second, whatever the cats decide to do.
 */
#include <map>
#include <set>
#include <tuple>

#include "../world/PlainTown.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/happiness/HappinessSystem.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/life/TutorialLevelSetup.h"
#include "town/scene/ITownRenderSource.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

using Cat = Handle<CatBehaviorController>;

class TownCatsTest : public PlainTown {
protected:
    // Game logic is shared by the whole program, so it is set up for each test and taken down
    // after it, and no test sees the progress of another.
    TownCatsTest() { GameLogic::Initialize(); }
    ~TownCatsTest() override { GameLogic::Dispose(); }

    /// The plain town, with so many cats of as many kinds.
    void Open(int catCount) {
        // The records come before the systems, since the lifecycle system spawns its cats from the
        // save. Each cat gets a kind of its own: 1000, 1001 and so on.
        for (int i = 0; i < catCount; ++i) GiveCat(1000 + i);
        LoadTown();
        Cats =
            Make(R"(<CatLifecycleSystem enableDebugLog="false" position="0 5"><CatSkinSystem/></CatLifecycleSystem>)")
                ->GetComponent<CatLifecycleSystem>();
        Happiness = Make("<HappinessSystem/>")->GetComponent<HappinessSystem>();
        Tick();
    }
    // Can be called before or after the town is opened. Some tests call it late on purpose, to see
    // what the unlocking itself sets off.
    static void UnlockEverything() {
        Save().SetLevel(100000);
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    }
    // The reference is good for as long as the record stays in the save; a cat despawned together
    // with its record ends it.
    static CatSaveRecord& Record(int index) { return *Save().Cats()[index]; }
    Cat CatAt(int index) const { return Cats->TryGetSpawnedCat(Record(index).CatInstanceId); }
    // Puts the object down and then builds the walkable ground again, since otherwise cats would
    // still plan their ways through its cells. The handle it gives is what the calls for sitting
    // down take. It uses EXPECT because a function that returns a value can't use ASSERT.
    CatTargetHandle Build(int id, int x, int y) {
        EXPECT_TRUE(Placement().TryPlaceByIndex(id, Cell(x, y), false, false));
        Scenes::FindComponent<NavSurface>()->Build();
        return TownRuntimeSet::HandleOf(*ObjectAt(x, y));
    }
    static SkeletonAnimation& Body(const Cat& cat) {
        return *cat->Object().GetComponentInChildren<SkeletonAnimation>();
    }
    // An interaction begins while the cat is still on its way, so the phase is needed as well to
    // tell that it is on its seat.
    static bool IsSeated(const Cat& cat) {
        return cat->IsInteractingWithTileObject() && cat->CurrentInteractionPhase() == CatInteractionPhase::Executing;
    }
    // Holds if there is walkable ground within 0.05 units of the cat.
    static bool IsOnGround(const Cat& cat) {
        return Navigation::SamplePosition(cat->Object().Position(), 0.05f).has_value();
    }

    /// Lets thirty cats loose among furniture, and checks on them every second.
    void WatchTheTownFor(int seconds) {
        // Seconds a cat may go without moving. This limit can be reached in the hour's run but not
        // in the run of two minutes.
        constexpr int LongestStay = 300;
        UnlockEverything();
        Open(30);
        // Spreads 18 pieces over a grid four wide, four cells apart. For i = 7 that is 7 % 3 = 1,
        // a post, at x = 2 + 3 * 4 = 14 and y = 2 + 1 * 4 = 6.
        for (int i = 0; i < 18; ++i) Build(std::array{Cushion, Post, Bench}[i % 3], 2 + i % 4 * 4, 2 + i / 4 * 4);

        std::map<int, std::pair<Vec3, int>> lastMoves;
        std::set<CatActionId> actions;
        int seatedSeconds = 0;
        // Stops after the first second with a failure, so that one stuck cat doesn't fill the log
        // for the rest of the run.
        for (int second = 0; second < seconds && !HasFailure(); ++second) {
            // Twenty frames of 0.05 seconds make one second.
            for (int frame = 0; frame < 20; ++frame) TheEngine().Tick(0.05f);
            for (const auto& [id, cat] : Cats->SpawnedCats()) {
                SCOPED_TRACE(fmt::format("{} at {} s, {}", cat->CatIndex(), second, EnumName(cat->CurrentState())));
                // A cat seen for the first time gets an entry at the origin with time 0, so its
                // waiting is counted from the start of the run.
                auto& [place, movedAt] = lastMoves[cat->TargetId()];
                // Smaller shifts don't count as moving, so a cat that jitters on the spot is still
                // found to be stuck. The place is renewed only here, so slow progress adds up.
                if (glm::distance(place, cat->Object().Position()) > 0.5f) {
                    place = cat->Object().Position();
                    movedAt = second;
                }
                EXPECT_LT(second - movedAt, LongestStay);
                EXPECT_TRUE(IsSeated(cat) || IsOnGround(cat));
                // A cat that holds a slot on an object must also have that object as its target.
                // This finds seats still held after a visit was broken off.
                for (const auto& object : Registry().GetAllTileObjects()) {
                    if (!object->TryGetOwnerSlotIndex(cat->TargetId())) continue;
                    EXPECT_EQ(cat->CurrentTarget().TargetId, object->TargetId());
                }
                actions.insert(cat->CurrentActionId());
                seatedSeconds += IsSeated(cat);
            }
        }
        using enum CatActionId;
        for (const CatActionId action : {Idle, Sleep, Groom, Knead, Move, Interact}) {
            EXPECT_TRUE(actions.contains(action)) << EnumName(action);
        }
        // Counts one for each seated cat in each second, so on average more than one of the thirty
        // must be sitting.
        EXPECT_GT(seatedSeconds, seconds);
    }

    Handle<CatLifecycleSystem> Cats;
    Handle<HappinessSystem> Happiness;
};

TEST_F(TownCatsTest, CatsComeAndGoByInstanceId) {
    Open(2);
    const Cat first = CatAt(0);
    ASSERT_TRUE(first);
    // Spawning a cat that is already in town gives back the same cat and makes no second one.
    EXPECT_EQ(Cats->TrySpawnOwnedCat(Record(0)), first);
    EXPECT_EQ(Cats->TryGetCatInstanceId(*first), Record(0).CatInstanceId);
    EXPECT_EQ(CatLifecycleSystem::ResolveAvoidancePriority(""), 41);

    // With false the cat leaves the town and stays in the save; with true its record goes too.
    EXPECT_TRUE(Cats->TryDespawnCat(*first, false));
    EXPECT_EQ(Save().Cats().size(), 2u);
    EXPECT_TRUE(Cats->TryDespawnCat(Record(1).CatInstanceId, true));
    EXPECT_EQ(Save().Cats().size(), 1u);
    Tick();
    EXPECT_EQ(Registry().RegisteredCatCount(), 0);

    EXPECT_FALSE(Cats->TrySpawn({"nobody", 77, {}}));
    // The cat drawn here is a new one with a record of its own, which brings the save from one cat
    // back to two.
    ASSERT_TRUE(Cats->TrySpawnRandomOwnedCat());
    EXPECT_EQ(Save().Cats().size(), 2u);
}

TEST_F(TownCatsTest, OnlyTheCatThatChangedIsDressedAgain) {
    Open(2);
    // A rebuild would take this off again.
    Body(CatAt(1)).Skeleton()->SetSkin("cat/1005");
    Record(0).BodyShape = CatBodyShape::Fat;
    // Writing to the record changes nothing on the cat by itself. The notice sent from here does,
    // and the new look is there before any frame has passed.
    Save().MarkDirty();
    EXPECT_EQ(Body(CatAt(0)).GetComponent<WorldCatSpine>()->CurrentLook().BodyShape, CatBodyShape::Fat);
    // The skin set by hand is still on, so the second cat wasn't built again.
    EXPECT_EQ(Body(CatAt(1)).Skeleton()->Skin().Name, "cat/1005");
}

TEST_F(TownCatsTest, TheRepresentativeWearsTheRosetteOnceProfilesOpen) {
    Open(2);
    // Finds the cat and its rosette at each call, so the state after the unlocking is read fresh.
    const auto wears = [&](int index) { return CatAt(index)->Object().Find("spr_ui_icon_rep_cat")->IsActive(); };
    EXPECT_FALSE(wears(0));
    UnlockEverything();
    EXPECT_TRUE(wears(0));
    EXPECT_FALSE(wears(1));
}

TEST_F(TownCatsTest, AWalkingCatKeepsItsPawsInStepAndGoesOnBlinking) {
    Open(1);
    const Cat cat = CatAt(0);
    ASSERT_TRUE(cat->TryMoveByExternalCommand({4, 6, 0}, 1.5f));
    RunFor(0.5f);
    AnimationState& state = *Body(cat).State();
    // Track 2 carries the face. Finding the very same entry half a second later shows that walking
    // didn't restart it, which would cut each blink short.
    const TrackEntryPtr face = state.Current(2);
    RunFor(0.5f);
    EXPECT_EQ(state.Current(2), face);
    EXPECT_EQ(state.Current(0)->AnimationName(), "behavior@walk_back_loop");
    // The walk is drawn for 1.2 units a second, so at a speed of 1.5 it plays 1.25 times as fast
    // and the paws don't slide.
    EXPECT_NEAR(state.Current(0)->TimeScale, 1.5f / 1.2f, 0.01f);
    EXPECT_LT(Body(cat).Skeleton()->ScaleX(), 0);
}

TEST_F(TownCatsTest, ARestingCatIsWalkedRoundAndStaysPutAfterASuspension) {
    Open(2);
    const Cat sitter = CatAt(0), walker = CatAt(1);
    sitter->SetAutonomousBehaviorEnabled(false);
    // Sets the resting cat's agent going again, as after a suspension, though it has nowhere to
    // go.
    sitter->SetNavigationStopped(false);
    const Vec3 spot = sitter->Object().Position();
    walker->SetAutonomousBehaviorEnabled(false);
    // Start and goal lie two units to either side of the resting cat, so the straight way leads
    // right through it.
    walker->WarpToWorldPosition(spot - Vec3(2, 0, 0));
    walker->MoveTo(spot + Vec3(2, 0, 0), 1.2f);
    float closest = Infinity;
    // The condition also notes the smallest distance so far, which depends on its being asked
    // throughout the walk.
    EXPECT_TRUE(RunUntil([&] {
        closest = std::min(closest, glm::distance(walker->Object().Position(), spot));
        return walker->HasReachedDestination();
    }));
    EXPECT_GT(closest, 0.4f);
    // Compared exactly: the resting cat may not be nudged even a little by the one that passes.
    EXPECT_EQ(sitter->Object().Position(), spot);
}

TEST_F(TownCatsTest, ACatUnderANewCushionStepsOutToACellNoOtherCatHolds) {
    Open(2);
    const Cat under = CatAt(0), beside = CatAt(1);
    beside->SetAutonomousBehaviorEnabled(false);
    // Takes the cell diagonally next to the cushion's corner, a near way out for the cat that is
    // about to be covered.
    beside->WarpToWorldPosition(Land().GetCellCenterWorld(Cell(9, 9)));
    under->WarpToWorldPosition(Land().GetCellCenterWorld(Cell(10, 10)));
    Build(Cushion, 10, 10);
    // No frame passes after the building, so the cat has to react to the new object at once.
    ASSERT_EQ(under->CurrentState(), CatFsmState::Move);
    const Vec3Int refuge = Land().WorldToCell(under->Object().GetComponent<NavAgent>()->Destination());
    // The cushion covers two by two cells, 10 to 11 both ways, and the goal must lie outside them.
    EXPECT_FALSE(refuge.x >= 10 && refuge.x <= 11 && refuge.y >= 10 && refuge.y <= 11);
    EXPECT_NE(refuge, Cell(9, 9)) << "two cats on one cell draw as one shape";
}

TEST_F(TownCatsTest, AStrollEndsOffTheGatewayAndAwayFromOtherCats) {
    Open(3);
    const Cat stroller = CatAt(0), sitter = CatAt(1), walker = CatAt(2);
    for (const Cat& cat : {stroller, sitter, walker}) cat->SetAutonomousBehaviorEnabled(false);
    const auto centre = [&](int x, int y) { return Land().GetCellCenterWorld(Cell(x, y)); };
    sitter->WarpToWorldPosition(centre(13, 23));
    walker->WarpToWorldPosition(centre(10, 20));
    // So slow that the cat stays far from its goal throughout. The cell it is heading for has to
    // count as taken, not the one it is on.
    walker->MoveTo(centre(17, 22), 0.1f);
    const Vec3Int taken[] = {Cell(13, 23), Cell(17, 22)};

    int strolls = 0;
    for (const int minCells : {0, 2}) {
        for (int attempt = 0; attempt < 60; ++attempt) {
            // Each attempt starts from the same cell, and no time passes between them, so the goal
            // alone is judged, not the way there.
            stroller->WarpToWorldPosition(centre(15, 23));
            stroller->EnterMoveWithMinimumCellDistance(1.2f, minCells);
            // A stroll may find no fitting place and not begin. Such attempts are left out here,
            // and the count at the end makes sure there weren't too many.
            if (stroller->CurrentState() != CatFsmState::Move) continue;
            ++strolls;
            const Vec3Int end = Land().WorldToCell(stroller->Object().GetComponent<NavAgent>()->Destination());
            SCOPED_TRACE(fmt::format("to ({}, {}) at least {} cells away", end.x, end.y, minCells));
            EXPECT_FALSE(Land().IsKeptClear(end));
            // The larger of the two differences must exceed 1, which rules out the taken cell and
            // its eight neighbours. An end at (14, 22) is one off (13, 23) both ways and fails;
            // (15, 23) is two off and passes.
            for (const Vec3Int other : taken)
                EXPECT_GT(std::max(std::abs(end.x - other.x), std::abs(end.y - other.y)), 1);
        }
    }
    // More than half of the 120 attempts have to lead to a stroll, or the checks above would say
    // little.
    EXPECT_GT(strolls, 60);
}

TEST_F(TownCatsTest, CatsComeToRestClearOfTheSeatedAndOfEachOther) {
    constexpr int OldOak = 2000;     // a seat on the branch and one on the ground
    constexpr int TreeStump = 2001;  // one seat on top
    UnlockEverything();
    Open(14);
    const std::array seats{Build(OldOak, 8, 8), Build(TreeStump, 13, 12), Build(TreeStump, 6, 15)};

    // A cat's body, as the shipped rig draws it: ears and tails may touch, bodies may not.
    const Rect body = Body(CatAt(0)).SkeletonBounds();
    // A cat may face either way, so the side that reaches farther counts twice. Bounds from -0.5
    // to 0.4 give a width of 1, and with the factors 0.9 * 0.8 a room of 0.72.
    const Vec2 room = 0.9f * 0.8f * Vec2(2 * std::max(-body.Min.x, body.Max.x), body.Size().y);
    // A cat between two actions counts as resting only if it isn't under way, that is, if it has
    // no path or its agent is stopped.
    const auto isResting = [](const Cat& cat) {
        const auto agent = cat->Object().GetComponent<NavAgent>();
        return (cat->CurrentState() == CatFsmState::Idle || cat->CurrentState() == CatFsmState::Transition) &&
               !(agent->HasPath() && !agent->IsStopped());
    };

    int restingChecks = 0;
    // 360 steps of half a second make three minutes, which is why the message halves the step to
    // give seconds.
    for (int step = 0; step < 360 && !HasFailure(); ++step) {
        // The seats are kept full, by cats put there at once wherever the others rest.
        for (const CatTargetHandle& seat : seats) {
            for (const auto& [id, cat] : Cats->SpawnedCats()) {
                if (Registry().TryGetTileObjectController(seat)->AvailableSlotCount() == 0) break;
                // Cats that rest or are in an interaction are left alone, so the resting places
                // checked below are ones the cats chose for themselves.
                if (cat->CurrentState() != CatFsmState::Interaction && !isResting(cat)) {
                    cat->TryForceStartTileObjectInteractionImmediate(seat);
                }
            }
        }
        RunFor(0.5f);
        for (const auto& [id, cat] : Cats->SpawnedCats()) {
            if (!isResting(cat)) continue;
            ++restingChecks;
            for (const auto& [otherId, other] : Cats->SpawnedCats()) {
                if (other == cat || !(isResting(other) || IsSeated(other))) continue;
                const Vec2 apart = glm::abs(Vec2(cat->Object().Position() - other->Object().Position()));
                // Bodies are taken as rectangles, and these are clear of each other as soon as
                // they are far enough apart in one direction, sideways or up.
                EXPECT_TRUE(apart.x >= room.x || apart.y >= room.y)
                    << fmt::format("at {} s {} rests {:.2f}, {:.2f} from {}, {}", step / 2, cat->CatIndex(), apart.x,
                                   apart.y, other->CatIndex(), IsSeated(other) ? "seated" : "resting");
            }
        }
    }
    // Keeps the test from passing because hardly any cat ever rested.
    EXPECT_GT(restingChecks, 500);
}

TEST_F(TownCatsTest, OfTwoCatsOnSeatsOfOneOrderTheNearerIsDrawnOverTheOther) {
    constexpr int FriendshipSwing = 1043;  // two seats, one order, the second higher up the plank
    UnlockEverything();
    Open(2);
    const CatTargetHandle swing = Build(FriendshipSwing, 6, 14);
    Record(0).HappinessValue = Record(1).HappinessValue = 50;
    for (const Cat& cat : {CatAt(0), CatAt(1)}) ASSERT_TRUE(cat->TryForceStartTileObjectInteraction(swing));
    ASSERT_TRUE(RunUntil([&] { return IsSeated(CatAt(0)) && IsSeated(CatAt(1)); }, 15));

    // Tells whether the first key is drawn after, and so over, the second: by layer, then order,
    // then the smaller Z. With layer and order equal, a Z of -0.1 beats 0.2, because 0.1 > -0.2.
    const auto drawnLater = [](const SortKey& a, const SortKey& b) {
        return std::tuple(a.Layer, a.Order, -a.Z) > std::tuple(b.Layer, b.Order, -b.Z);
    };
    const auto seatY = [&](const Cat& cat) {
        return ObjectAt(6, 14)->TryGetReservedSlotWorldPosition(cat->TargetId())->y;
    };
    // Which cat gets which seat isn't fixed, so it is read off here. The one lower on the screen
    // is the nearer.
    const bool firstInFront = seatY(CatAt(0)) < seatY(CatAt(1));
    const SkeletonAnimation& front = Body(CatAt(firstInFront ? 0 : 1));
    const SkeletonAnimation& back = Body(CatAt(firstInFront ? 1 : 0));
    // With equal orders the depth alone can decide, so this makes sure the next check tests what
    // it means to.
    EXPECT_EQ(front.SortingOrder(), back.SortingOrder());
    EXPECT_TRUE(drawnLater(front.Sorting(), back.Sorting()));

    // Off the seat, a cat sorts by its cell again, with nothing left over.
    ASSERT_TRUE(RunUntil([&] { return !IsSeated(CatAt(0)); }, 40));
    EXPECT_EQ(Body(CatAt(0)).SortingDepth(), 0);
}

TEST_F(TownCatsTest, ACatWalksToASeatSitsInItsDepthAndLeavesItFree) {
    UnlockEverything();
    Open(1);
    const CatTargetHandle cushion = Build(Cushion, 5, 14);
    const Cat cat = CatAt(0);
    Record(0).HappinessValue = 50;
    ASSERT_TRUE(cat->TryForceStartTileObjectInteraction(cushion));
    // The seat isn't occupied while the cat is still walking to it, so another cat can take it
    // first.
    EXPECT_EQ(ObjectAt(5, 14)->OccupiedSlotCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return IsSeated(cat); }, 10));
    RunFor(1);
    const int slot = *ObjectAt(5, 14)->TryGetOwnerSlotIndex(cat->TargetId());
    EXPECT_LT(glm::distance(cat->Object().Position(), *ObjectAt(5, 14)->TryGetSlotWorldPosition(slot)), 0.01f);
    // The cat in slot 0 is drawn one step behind the object and a cat in another slot one step in
    // front: with the object at 10, that is 9 or 11.
    EXPECT_EQ(Body(cat).SortingOrder(), ObjectAt(5, 14)->GetCurrentSortingOrder() + (slot == 0 ? -1 : 1));
    EXPECT_FALSE(cat->CanReceiveExternalCommand());
    // Sitting down has brought two points, from 50 to 52, before the visit is over.
    EXPECT_EQ(Record(0).HappinessValue, 52);

    ASSERT_TRUE(RunUntil([&] { return !IsSeated(cat); }));
    // The cat left because its visit had run its course, not because something broke it off.
    EXPECT_EQ(cat->LastInteractionResult(), CatInteractionTickResult::Completed);
    EXPECT_EQ(ObjectAt(5, 14)->OccupiedSlotCount(), 0);
    EXPECT_TRUE(IsOnGround(cat));
}

TEST_F(TownCatsTest, ALateCatFindsTheSeatsTakenAndASeatedOneOutlivesItsSeat) {
    Open(3);
    const CatTargetHandle cushion = Build(Cushion, 5, 14);
    // This cat sets out first but has to walk, while the two after it are put on the cushion's two
    // seats at once.
    ASSERT_TRUE(CatAt(2)->TryForceStartTileObjectInteraction(cushion));
    ASSERT_TRUE(CatAt(0)->TryForceStartTileObjectInteractionImmediate(cushion));
    ASSERT_TRUE(CatAt(1)->TryForceStartTileObjectInteractionImmediate(cushion));
    RunFor(0.4f);
    const Vec3 seat = CatAt(0)->Object().Position();
    // The late cat gives up and goes elsewhere, and the seated one isn't pushed off its place.
    EXPECT_TRUE(RunUntil([&] { return CatAt(2)->CurrentState() == CatFsmState::Move; }, 8));
    EXPECT_EQ(CatAt(0)->Object().Position(), seat);

    // Takes the cushion away from under the seated cat, which must get back to walkable ground and
    // not stay with a seat that is gone.
    Placement().TryRemoveAtCell(Cell(5, 14), OnTop, false);
    EXPECT_TRUE(RunUntil([&] { return CatAt(0)->CurrentState() == CatFsmState::Move; }, 2));
    EXPECT_TRUE(IsOnGround(CatAt(0)));
}

TEST_F(TownCatsTest, ACatThatIsGreetedStopsToAnswer) {
    Open(2);
    const Cat caller = CatAt(0), other = CatAt(1);
    ASSERT_TRUE(caller->TryStartDecidedInteraction({other->TargetId(), CatTargetType::Cat}));
    // The call holds the other cat: it stops what it was doing, and the caller becomes its owner.
    ASSERT_TRUE(RunUntil([&] { return other->CurrentState() == CatFsmState::Interrupted; }, 2));
    EXPECT_EQ(other->CurrentOwnerId(), caller->TargetId());
    // While it is held, no third cat can reserve it and nothing can startle it.
    EXPECT_FALSE(other->TryReserve(caller->TargetId() + 100));
    EXPECT_FALSE(other->TryPlayStartled({0, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return caller->CurrentState() == CatFsmState::Move; }, 4));
    // An owner of 0 means nobody, so the greeted cat is free again once the caller has moved on.
    EXPECT_EQ(other->CurrentOwnerId(), 0);
}

TEST_F(TownCatsTest, ACarriedCatGivesUpItsSeatAndLandsAsItWas) {
    Open(1);
    const CatTargetHandle cushion = Build(Cushion, 5, 14);
    const Cat cat = CatAt(0);
    cat->BeginDrag({0, 4});
    // Starting a carry twice must come to the same as starting it once.
    cat->BeginDrag({0, 4});
    EXPECT_EQ(Body(cat).SortingOrder(), CatBehaviorController::DragSortingOrder);
    EXPECT_FALSE(cat->TryReserve(999));
    ASSERT_TRUE(cat->TryEndDragToTileObject(ObjectAt(5, 14)->Object().Position(), cushion));
    EXPECT_TRUE(IsSeated(cat));

    cat->BeginDrag({0, 4});
    // Lifting the cat off frees its seat at once, not just when it is set down somewhere else.
    EXPECT_EQ(ObjectAt(5, 14)->OccupiedSlotCount(), 0);
    // Let go far out, the cat must still end on walkable ground, with the scale and rotation of a
    // cat that was never carried.
    cat->EndDrag({-80, -80});
    EXPECT_TRUE(IsOnGround(cat));
    EXPECT_EQ(cat->Object().LocalScale(), Vec3(1));
    EXPECT_EQ(cat->Object().LocalRotation(), Vec3(0));
    EXPECT_LT(Body(cat).SortingOrder(), 10000);
}

TEST_F(TownCatsTest, ACatAtPlayHearsNothingElse) {
    Open(1);
    const Cat cat = CatAt(0);
    cat->EnterCatPlayActionState(1001);
    // Neither being picked up nor being interrupted may take the cat out of play. It stays there
    // until the play is ended by its own call.
    cat->BeginDrag({0, 4});
    cat->ForceInterrupt(999);
    RunFor(5);
    EXPECT_EQ(cat->CurrentState(), CatFsmState::CatPlayAction);
    EXPECT_TRUE(cat->Animation()->LastAttemptedAnimation().starts_with("play@rod"));
    cat->ExitCatPlayActionState();
    EXPECT_TRUE(cat->CanReceiveExternalCommand());
}

TEST_F(TownCatsTest, ANapRunsItsCourseAndWaitsOutASuspension) {
    Open(1);
    const Cat cat = CatAt(0);
    // With these four weights at 0 the cat is left to choose sleep, and the nap is set to 4
    // seconds.
    cat->SetBehaviorProfile({.BehaviorWeightIdle = 0,
                             .BehaviorWeightGroom = 0,
                             .BehaviorWeightKnead = 0,
                             .BehaviorWeightMove = 0,
                             .IdleSleepDurationSec = 4});
    ASSERT_TRUE(RunUntil([&] { return cat->Object().Find("ZzZ")->IsActive(); }));
    EXPECT_FALSE(cat->IsTargetEnabled());
    // Moves the cat's time marks 3 seconds on, as a suspension of that length would, so the nap
    // doesn't count the time away as slept.
    cat->OffsetTimeAnchors(3);
    const double asleepAt = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return cat->CurrentState() == CatFsmState::Transition; }));
    // The nap of 4 seconds and the 3 of the suspension make 7 from the moment it fell asleep.
    EXPECT_NEAR(Time::Now() - asleepAt, 7, 0.05);
    EXPECT_FALSE(cat->Object().Find("ZzZ")->IsActive());
}

TEST_F(TownCatsTest, ANapBrokenOffForASeatTheCatCannotTakeEndsItsSnores) {
    UnlockEverything();
    Open(3);
    const Cat napper = CatAt(0);
    CatTargetHandle cushion = Build(Cushion, 5, 14);
    const auto snores = [&] { return napper->Object().Find("ZzZ")->IsActive(); };
    // The order matters: the first round removes the cushion built above, which frees the cell for
    // the new one that the second round fills with the two other cats.
    for (const bool isRemoved : {true, false}) {
        SCOPED_TRACE(isRemoved ? "the cushion is gone" : "both seats are taken");
        napper->SetBehaviorProfile({.BehaviorWeightIdle = 0,
                                    .BehaviorWeightGroom = 0,
                                    .BehaviorWeightKnead = 0,
                                    .BehaviorWeightMove = 0,
                                    .IdleSleepDurationSec = 60});
        // Off and on again makes the cat decide afresh, now by the profile that leaves it sleep.
        napper->SetAutonomousBehaviorEnabled(false);
        napper->SetAutonomousBehaviorEnabled(true);
        ASSERT_TRUE(RunUntil(snores));
        if (isRemoved) {
            Placement().TryRemoveAtCell(Cell(5, 14), OnTop, false);
        } else {
            cushion = Build(Cushion, 5, 14);
            ASSERT_TRUE(CatAt(1)->TryForceStartTileObjectInteractionImmediate(cushion));
            ASSERT_TRUE(CatAt(2)->TryForceStartTileObjectInteractionImmediate(cushion));
        }
        const Vec3 bed = napper->Object().Position();
        // The command is refused, yet it has already broken the nap. So the cat must stay where it
        // lay, with its snores gone and its sleep ended.
        EXPECT_FALSE(napper->TryForceStartTileObjectInteraction(cushion));
        RunFor(0.5f);
        EXPECT_EQ(napper->Object().Position(), bed);
        EXPECT_FALSE(snores());
        EXPECT_FALSE(napper->IsSleepSequenceRunning());
    }
}

TEST_F(TownCatsTest, HappinessSleepsUntilItIsUnlockedAndThenChargesTheAbsence) {
    Open(1);
    const int before = Record(0).HappinessValue;
    // Before happiness is unlocked a gain is dropped; it isn't kept for later.
    Happiness->ApplyPlayGainToAllOwned({}, 1000);
    EXPECT_EQ(Record(0).HappinessValue, before);
    // One point goes for each 1800 * 1.6 = 2880 seconds. Three of these and a spare minute, 8700
    // seconds in all, cost exactly 3.
    Clock::Advance(TimeSpan::FromSeconds(3 * 1800 * 1.6 + 60));
    UnlockEverything();
    Tick();
    EXPECT_TRUE(Happiness->IsTownActive());
    EXPECT_EQ(Record(0).HappinessValue, before - 3);
    // The three points lost are told as one entry, not as three.
    EXPECT_EQ(Happiness->GetHappinessTimeline(Record(0).CatInstanceId).size(), 1u);
}

TEST_F(TownCatsTest, TheThirdQuickLiftCostsAndAMealStartsTheCooldown) {
    UnlockEverything();
    Open(2);
    const int before = Record(0).HappinessValue;
    // Lifts are counted for each cat on its own: the first cat has two here, and the lift of the
    // second between them adds nothing to its count.
    for (const int index : {0, 1, 0}) Happiness->RecordLift(*CatAt(index));
    EXPECT_EQ(Record(0).HappinessValue, before);
    for (int i = 0; i < 2; ++i) Happiness->RecordLift(*CatAt(0));
    // Four quick lifts of the same cat have cost 10 in all, while the first two cost nothing.
    EXPECT_EQ(Record(0).HappinessValue, before - 10);

    Happiness->ApplyFeedingGainForCat(Record(0).CatInstanceId, GameDataContainer::FeedsByIndex().Keys().front());
    EXPECT_GT(Record(0).HappinessValue, before - 10);
    EXPECT_TRUE(CatAt(0)->IsFeedCooldownActive());
    // The meal was for one cat, so the other can still be fed.
    EXPECT_FALSE(CatAt(1)->IsFeedCooldownActive());
}

TEST_F(TownCatsTest, AGainForAllIsOneChangeOfTheSaveAndShowsFromTheBottomUp) {
    UnlockEverything();
    Open(12);
    RunFor(2);
    // The cats have spread out by now, and are stopped so that their heights don't change while
    // the feedback is given out over several frames.
    for (const auto& [id, cat] : Cats->SpawnedCats()) cat->SetAutonomousBehaviorEnabled(false);
    int saveChanges = 0;
    std::vector<float> heights;
    // Both watches are kept in variables, so that they go on listening until the test ends.
    const auto saves = SaveDataController::Notifier()->OnChanged.Watch([&] { ++saveChanges; });
    const auto shows =
        Happiness->OnWorldFeedback.Watch([&](const Cat& cat, bool) { heights.push_back(cat->Object().Position().y); });
    EXPECT_TRUE(Happiness->ApplyPoopCleanupGainToAllOwned(1));
    // Twelve cats gain, but the save may tell of at most four changes, so it can't be one for each
    // cat.
    EXPECT_LE(saveChanges, 4);
    Tick(5);
    // One cat shows its gain in each frame: five after five frames, and all twelve within the ten
    // after that.
    EXPECT_EQ(heights.size(), 5u);
    Tick(10);
    EXPECT_EQ(heights.size(), 12u);
    // Heights never fall from one to the next, so the lowest cat on the screen comes first.
    EXPECT_TRUE(std::ranges::is_sorted(heights));
}

TEST_F(TownCatsTest, ThirtyCatsGetThroughTwoMinutes) {
    WatchTheTownFor(120);
}

// The DISABLED_ prefix makes googletest skip this run unless disabled tests are asked for.
TEST_F(TownCatsTest, DISABLED_SlowThirtyCatsGetThroughAnHour) {
    WatchTheTownFor(3600);
}

// Starts a town with no cats given and no tutorial marked as done, as a new player meets it.
class FirstLaunchTownTest : public TownTest {
protected:
    FirstLaunchTownTest() {
        GameLogic::Initialize();
        // Gives the town an object with a single seat, added before any scene is loaded.
        AddResource("Town/Objects/9000.xml", R"(
            <SpriteRenderer sprite="Particles/Dot"><InteractionSlots><Seat/></InteractionSlots></SpriteRenderer>)");
    }
    ~FirstLaunchTownTest() override { GameLogic::Dispose(); }
};

TEST_F(FirstLaunchTownTest, TheStrayStaysTangledUntilTheTutorialEndsAndLeavesNothingBehind) {
    LoadTown();
    Scenes::Load(SceneName::TownSim);
    RunFor(1);
    ASSERT_TRUE(TutorialLevelSetup::TutorialNatureTransform());
    const auto isTangled = [](const Cat& cat) {
        return cat->CurrentTarget().TargetType == CatTargetType::NatureTileObject;
    };
    // Exactly one cat is bound to the tutorial's object; any others are free.
    EXPECT_EQ(std::ranges::count_if(Registry().GetRegisteredCats(), isTangled), 1);

    const int catCount = Registry().RegisteredCatCount();
    GameLogic::TutorialProgress().TryMarkTutorialCompleted(1);
    Tick();
    EXPECT_FALSE(TutorialLevelSetup::TutorialNatureTransform());
    // The stray leaves with the object that held it, so there is one cat fewer than before.
    EXPECT_EQ(Registry().RegisteredCatCount(), catCount - 1);
    // The cell must also be given back, or nothing could ever be built where the object stood.
    EXPECT_TRUE(Placement().CanOccupyCellNow(TileObjectLayer::Object, TutorialLevelSetup::NatureCell));
}

TEST_F(TownCatsTest, ASleepersSnoresAreDrawnInItsDepthBeforeAndAfterTheSameCatsAsItself) {
    Open(2);
    const Cat napper = CatAt(0), other = CatAt(1);
    other->SetAutonomousBehaviorEnabled(false);
    napper->SetBehaviorProfile({.BehaviorWeightIdle = 0,
                                .BehaviorWeightGroom = 0,
                                .BehaviorWeightKnead = 0,
                                .BehaviorWeightMove = 0,
                                .IdleSleepDurationSec = 60});
    ASSERT_TRUE(RunUntil([&] { return napper->Object().Find("ZzZ")->IsActive(); }));
    const auto drawnLater = [](const SortKey& a, const SortKey& b) {
        return std::tuple(a.Layer, a.Order, -a.Z) > std::tuple(b.Layer, b.Order, -b.Z);
    };
    // The snores have a renderer of their own, so their place in the drawing order can differ from
    // that of the body below.
    const Renderer& snores = *napper->Object().Find("ZzZ")->GetComponent<Renderer>();
    const Vec3 asleep = napper->Object().Position();
    const Vec3Int at = Land().WorldToCell(asleep);
    // Rows of cells behind and in front, and beside it in its own row, a little nearer or farther.
    for (const auto [step, nearer] : {std::pair(Cell(1, 1), 0.f), std::pair(Cell(-1, -1), 0.f),
                                      std::pair(Cell(1, -1), 0.05f), std::pair(Cell(1, -1), -0.05f)}) {
        SCOPED_TRACE(fmt::format("the other cat ({}, {}) cells from the sleeper, {} nearer", step.x, step.y, nearer));
        Vec3 place = Land().GetCellCenterWorld(at + step);
        // A lower place on the screen is nearer, so 0.05 nearer puts the other cat 0.05 below the
        // sleeper. With 0 it stays in the middle of its cell.
        if (nearer != 0) place.y = asleep.y - nearer;
        other->WarpToWorldPosition(place);
        RunFor(0.2f);
        // Snores and sleeper must compare in the same way with the other cat. Otherwise it would
        // be drawn between them, over the sleeper but under its snores.
        EXPECT_EQ(drawnLater(snores.Sorting(), Body(other).Sorting()),
                  drawnLater(Body(napper).Sorting(), Body(other).Sorting()));
        EXPECT_TRUE(drawnLater(snores.Sorting(), Body(napper).Sorting()));
    }
}

}  // namespace
}  // namespace qm
