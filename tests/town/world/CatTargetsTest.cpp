/*
 * Checks how town objects and cats offer themselves to cats as targets, and how the registry hands
 * them out. The first three tests work on a controller's seats directly: owners claim, keep and
 * release them, and rules set from outside rank or narrow the choice. The last two go through the
 * registry, which collects what one cat may consider or sends a cat to an object. The fixture
 * loads the town once per test, so placed objects, cats and reservations build up from line to
 * line and the order of the calls matters.
 */
#include <algorithm>

#include "engine/skeleton/SkeletonAnimation.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

class CatTargetsTest : public PlainTown {
protected:
    CatTargetsTest() { LoadTown(); }

    static TileObjectBehaviorController& Put(int id, int x, int y) {
        EXPECT_TRUE(Place(id, x, y));
        return *ObjectAt(x, y);
    }
    // Asks the registry for what this cat may consider and picks out the one entry with the
    // target's id. The list is local, so the entry is returned as a copy; an empty result means
    // that the cat does not consider the target at all, which differs from an entry that is marked
    // occupied.
    static std::optional<CatTargetCandidate> SeenBy(const TownCat& cat, const ICatTargetEntity& target) {
        std::vector<CatTargetCandidate> all;
        Registry().CollectCandidates(&cat, all);
        const auto found = std::ranges::find(all, target.TargetId(), [](auto& seen) { return seen.Handle.TargetId; });
        return found == all.end() ? std::nullopt : std::optional(*found);
    }
};

TEST_F(CatTargetsTest, ACatGetsTheNearestFreeSeatAndKeepsIt) {
    auto& bench = Put(Bench, 5, 5);
    std::vector<int> released;
    const Subscription watch = bench.OnSlotReleased.Watch([&](int owner) { released.push_back(owner); });
    const Vec3 left(-100, 0, 0), right(100, 0, 0);

    // Owner 0 is refused: CurrentOwnerId uses 0 for nobody.
    EXPECT_FALSE(bench.TryReserve(0));
    EXPECT_EQ(bench.TryClaimSlot(7, right), 1);
    // A second claim by the same owner returns the seat it has, even from the other side. Cat 8
    // then gets seat 0 although it comes from the right, because seat 1 is taken, and with both
    // taken owner 9 finds nothing.
    EXPECT_EQ(bench.TryClaimSlot(7, left), 1);
    EXPECT_EQ(bench.TryClaimSlot(8, right), 0);
    EXPECT_FALSE(bench.TryReserve(9));
    EXPECT_FALSE(bench.TryBlockSlot(0));
    EXPECT_EQ(bench.TryGetReservedSlotWorldPosition(8), ArtAt(5, 5).Object().Position() - Vec3(0.5f, 0, 0));

    EXPECT_EQ(bench.GetSettingsForOwner(8).SortingMode, InteractionSortingMode::Behind);
    EXPECT_EQ(bench.GetSettingsForOwner(7).SortingMode, InteractionSortingMode::Front);
    EXPECT_EQ(bench.TryGetSpriteAnimationNameForOwner(8), "behavior@own_loop");
    EXPECT_NE(bench.TryGetSpriteAnimationNameForOwner(7).value(), "behavior@own_loop");

    bench.Release(8);
    // The second release finds nothing to give up and must not announce anything, which the single
    // 8 in the list at the end proves.
    bench.Release(8);
    EXPECT_TRUE(bench.TryBlockSlot(0));
    EXPECT_FALSE(bench.HasAvailableInteractionSlot(9));
    // The list names the owners that still count. Cat 7 is not in it, so its seat 1 comes free,
    // and cat 9 gets that one even from the left because seat 0 is blocked.
    EXPECT_TRUE(bench.PruneInvalidReservations({9}));
    EXPECT_EQ(bench.TryClaimSlot(9, left), 1);
    bench.SetRuntimeTargetEnabled(false);
    EXPECT_EQ(bench.CurrentOwnerId(), 0);
    EXPECT_FALSE(bench.TryReserve(9));
    // Neither the pruning of cat 7 nor the switching off, which dropped cat 9, raised
    // OnSlotReleased; a listener hears of the explicit release alone.
    EXPECT_EQ(released, std::vector{8});
}

TEST_F(CatTargetsTest, AFacilityRanksAndNarrowsItsSeats) {
    auto& feeder = Put(Feeder, 5, 5);
    feeder.SetSlotPriorityResolver([](int slot) { return slot; });
    // The resolver returns the slot's own number, so seat 1 outranks seat 0: the larger value
    // wins.
    EXPECT_EQ(feeder.TryResolveSlotIndex(7, Vec3(-100, 0, 0)), 1);
    feeder.SetSlotAvailabilityFilter([](int slot) { return slot == 0; });
    EXPECT_EQ(feeder.TryClaimSlot(7), 0);
    EXPECT_FALSE(feeder.HasAvailableInteractionSlot(8));

    feeder.SetInteractionDurationResolver([](int owner) { return owner == 7 ? 42.f : 0.f; });
    EXPECT_EQ(feeder.GetInteractionDurationSecondsForOwner(7), 42);
    // A resolver that answers 0 leaves the object's own duration in force.
    EXPECT_EQ(feeder.GetInteractionDurationSecondsForOwner(8), feeder.InteractionDurationSeconds());
}

TEST_F(CatTargetsTest, ASkeletalObjectCarriesOneCatOnItsBone) {
    std::string rows = *Resources::Read("Gameplay/GameData/data_tile_object", ".csv");
    // Turns the row of 1002 from a sprite into a skeletal object. The search for the column starts
    // at that row, so that an earlier row's Sprite stays as it is.
    rows.replace(rows.find(",Sprite,", rows.find("\n1002,")), 8, ",Skeletal,");
    LoadTables({{"data_tile_object", rows}});
    AddResource("Swing.skel",
                "bone root\nbone transform on root at 0 -100\nclip tile_object@idle_loop 1\n"
                "clip tile_object@action_loop 1; transform x 50\n");
    const auto object = Make(R"(
        <SkeletonAnimation skeleton="Swing" position="3 0"><TileObjectSkeletalInteractionConfig/></SkeletonAnimation>)");
    Registry().RegisterTileObject(*object, Post, Cell(1, 1), {});
    auto& swing = *ObjectAt(1, 1);

    EXPECT_TRUE(swing.TryReserve(7));
    EXPECT_FALSE(swing.TryReserve(8));
    EXPECT_TRUE(swing.TryReserve(7));
    EXPECT_FALSE(swing.TryGetReservedSlotWorldPosition(8));
    swing.PlayInteractionAnimation();
    Tick();
    // The skeleton counts 100 units to one of the world and its y runs the other way: the object
    // at 3 0 plus the bone at 50 -100 gives 3.5 and 1. Back in the idle clip the 50 is gone and x
    // is 3 again. The tick before each check lets the new clip pose the bone.
    EXPECT_EQ(swing.TryGetReservedSlotWorldPosition(7), Vec3(3.5f, 1, 0));
    swing.StopInteractionAnimation();
    Tick();
    EXPECT_EQ(swing.TargetWorldPosition(), Vec3(3, 1, 0));

    swing.Release(7);
    EXPECT_TRUE(swing.TryBlockSlot(0));
    EXPECT_FALSE(swing.TryReserve(8));
}

TEST_F(CatTargetsTest, ACatConsidersBoughtObjectsAndCatsNearbyAndFoodAnywhere) {
    ObedientCat& cat = AddCat(0, 20);
    ObedientCat& neighbour = AddCat(1, 20);
    // From the cat at 0 20 this post is 8 cells away on both axes and still in range, while the
    // next one is 9 away on both and out of it. The tangle is 3 cells away, so distance is not
    // what rules it out.
    auto& atTheLimit = Put(Post, 8, 12);
    auto& beyond = Put(Post, 9, 11);
    auto& tangle = Put(Tangle, 3, 20);
    auto& feeder = Put(Feeder, 16, 0);

    EXPECT_TRUE(SeenBy(cat, atTheLimit).value().CanTarget());
    EXPECT_FALSE(SeenBy(cat, beyond) || SeenBy(cat, tangle) || SeenBy(cat, cat));
    EXPECT_TRUE(SeenBy(cat, feeder).value().IsFeedingStation);
    cat.HasJustEaten = true;
    EXPECT_FALSE(SeenBy(cat, feeder));
    EXPECT_TRUE(SeenBy(neighbour, feeder));

    const CatTargetHandle company = SeenBy(cat, neighbour).value().Handle;
    // The id belongs to a tile object but the handle says Cat, so the lookup must fail: type and
    // id have to agree.
    EXPECT_FALSE(Registry().TryGetTileObjectController({atTheLimit.TargetId(), CatTargetType::Cat}));
    ASSERT_TRUE(Registry().TryReserve(company, cat.TargetId()));
    // A cat's own reservation does not make the target look occupied to it, only to others.
    EXPECT_FALSE(SeenBy(cat, neighbour).value().IsOccupied);
    EXPECT_TRUE(SeenBy(AddCat(2, 20), neighbour).value().IsOccupied);

    Placement().TryRemoveAtCell(Cell(8, 12));
    EXPECT_FALSE(SeenBy(cat, atTheLimit));
}

TEST_F(CatTargetsTest, CommandsReachTheNearestCatThatListens) {
    auto& cushion = Put(Cushion, 5, 5);
    ObedientCat& far = AddCat(15, 15);
    ObedientCat& near = AddCat(9, 9);
    AddCat(7, 7).Listens = false;

    ASSERT_TRUE(Registry().TryAssignTileObjectToAvailableCat(cushion));
    EXPECT_EQ(near.Target, TownRuntimeSet::HandleOf(cushion));
    EXPECT_FALSE(far.Target.IsValid());
    // Forbidding the object also takes it from the cat that was already sent there.
    cushion.SetCatInteractionAllowed(false);
    EXPECT_FALSE(near.Target.IsValid());
    EXPECT_FALSE(Registry().TryAssignTileObjectToAvailableCat(cushion));

    auto& post = Put(Post, 1, 1);
    near.State = CatFsmState::Move;
    ObedientCat& playing = AddCat(2, 2);
    playing.State = CatFsmState::CatPlayAction;
    Registry().ActivateCatsAfterInviteFlow();
    // The moving cat is sent wandering without a target and the playing one is left alone, though
    // both stand closer to the post than the cat that gets it.
    EXPECT_EQ(far.Target, TownRuntimeSet::HandleOf(post));
    EXPECT_TRUE(near.Wanders && !near.Target.IsValid());
    EXPECT_FALSE(playing.Wanders || playing.Target.IsValid());
}

}  // namespace
}  // namespace qm
