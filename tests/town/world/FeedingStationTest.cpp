/*
 * Checks the two places where cats are fed: the station with its bowls, and the porch where a
 * stray arrives. The station reads its bowls from the save and puts its own rules on the
 * controller, which decide the seats that may be used, their order, the animation and the
 * duration. A meal is noted when a cat starts to eat and settled when its seat is released, where
 * the bowl loses a portion and the happiness service is told. The porch tests cover the order in
 * which its pool, its controller's seats and the arrived cat come into being.
 */
#include <gtest/gtest.h>

#include "engine/render/renderers/SpriteRenderer.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "support/SaveTest.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/facilities/FeedingStationBehavior.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/care/FeedLogic.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/TileObjectWorldCatSpineBinding.h"

namespace qm {
namespace {

/// Only what the station reports of a meal.
struct MealLog final : Shared, IHappinessGain {
    void ApplyPlayGainToAllOwned(const std::string&, int) override {}
    bool ApplyPoopCleanupGainToAllOwned(int) override { return false; }
    // Cat and feed are joined in one string, such as cat-a:2002, so that a single comparison
    // checks both.
    void ApplyFeedingGainForCat(const std::string& catInstanceId, int feedIndex) override {
        Meals.push_back(fmt::format("{}:{}", catInstanceId, feedIndex));
    }
    void RecordLift(const CatBehaviorController&) override {}

    std::vector<std::string> Meals;
};

/// The station as the town spawns it, in a town with its region open, two bowls bought and salmon in the second.
class FeedingStationTest : public SaveTest {
protected:
    // The save and the happiness log are ready before the station is spawned, so it starts with
    // them. Two bowls bought means that slots 0 and 1 are open; slot 0 stays empty and slot 1
    // holds ten portions of feed 2002.
    FeedingStationTest() {
        GameLogic::Initialize();
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
        Feed().UnlockedSlotCount = 2;
        Fill(1, 2002, 10);
        SceneServices::Register<IHappinessGain>(&_meals);
        const auto art = Template::Load("Town/Objects/4002")->Instantiate();
        _controller = art->AddComponent<TileObjectBehaviorController>();
        _controller->Initialize(4002, {0, 0, 0});
        Tick();
        _station = art->GetComponent<TileObject4002FeedingStationBehavior>();
    }
    ~FeedingStationTest() override {
        // The log is a member registered by its address, so it must leave the registry here,
        // before the members are destroyed.
        SceneServices::Unregister<IHappinessGain>(&_meals);
        GameLogic::Dispose();
    }

    static FeedSaveDomain& Feed() { return Save().Feed(); }
    // Overwrites what the slot held, feed and count together, and then announces the change, since
    // the write alone tells nobody. A feed and count of 0 empty the bowl.
    static void Fill(int slot, int feedIndex, int count) {
        *Feed().StationSlots[slot] = {feedIndex, count};
        Save().MarkDirty();
    }
    bool Shows(std::string_view name) const { return _station->Object().Find(name)->IsActiveSelf(); }

    MealLog _meals;
    Handle<TileObjectBehaviorController> _controller;
    Handle<TileObject4002FeedingStationBehavior> _station;
};

TEST_F(FeedingStationTest, ItShowsTheBoughtBowlsTheFeedInThemAndAsksForFeedOnlyWhenEveryOpenBowlIsEmpty) {
    EXPECT_TRUE(Shows("Bowl0"));
    EXPECT_TRUE(Shows("Bowl1"));
    EXPECT_FALSE(Shows("Bowl2"));
    EXPECT_FALSE(Shows("Feed0"));
    ASSERT_TRUE(Shows("Feed1"));
    EXPECT_TRUE(_station->Object().Find("Feed1")->GetComponent<SpriteRenderer>()->Sprite());
    // Bowl 0 is empty, but one filled bowl is enough to keep the bubble away.
    EXPECT_FALSE(_station->SpawnedBubble());

    // Feed left in the third bowl from an older save does not count while that bowl is shut away.
    Fill(1, 0, 0);
    Fill(2, 2001, 4);
    EXPECT_FALSE(Shows("Feed1"));
    EXPECT_FALSE(Shows("Feed2"));
    EXPECT_TRUE(_station->SpawnedBubble());
}

TEST_F(FeedingStationTest, CatsTakeAFilledBowlFirstEatThereAndOnlySitAtAnEmptyOne) {
    EXPECT_FALSE(_controller->IsSlotUsable(2)) << "the third bowl is not bought";
    // Slot 1 comes before slot 0 because it has feed in it. The second cat gets the empty slot 0
    // and so must not play the eating animation.
    EXPECT_EQ(_controller->TryClaimSlot(7), 1);
    EXPECT_EQ(_controller->TryGetSpriteAnimationNameForOwner(7),
              TileObject4002FeedingStationBehavior::EatAnimationName);
    EXPECT_FLOAT_EQ(_controller->GetInteractionDurationSecondsForOwner(7), 6);

    EXPECT_EQ(_controller->TryClaimSlot(8), 0);
    EXPECT_NE(_controller->TryGetSpriteAnimationNameForOwner(8),
              TileObject4002FeedingStationBehavior::EatAnimationName);
    _controller->Release(8);
    EXPECT_EQ(Feed().StationSlots[1]->RemainingCount, 10) << "a cat that only sat eats nothing";
}

TEST_F(FeedingStationTest, AMealCountsWhenTheCatGetsUpAndOnlyFromTheFeedItSatDownTo) {
    _controller->TryClaimSlot(7);
    // Notes owner, slot, feed and cat; nothing is taken from the bowl yet. The release settles it:
    // ten portions become nine and the meal is reported once.
    _station->MarkOwnerEating(7, 1, 2002, "cat-a");
    _controller->Release(7);
    EXPECT_EQ(Feed().StationSlots[1]->RemainingCount, 9);
    EXPECT_EQ(_meals.Meals, std::vector<std::string>{"cat-a:2002"});

    // The bowl is emptied back into the store, then filled with something else, while the cat eats.
    _controller->TryClaimSlot(7);
    _station->MarkOwnerEating(7, 1, 2002, "cat-a");
    // Withdrawing puts the nine portions left back into the store. The bowl then holds 2001 while
    // the cat sat down to 2002, so its release takes nothing: three portions stay, the store keeps
    // its nine and no second meal is reported.
    GameLogic::Feed().WithdrawSlot(Save(), 1);
    Fill(1, 2001, 3);
    _controller->Release(7);
    EXPECT_EQ(Feed().StationSlots[1]->RemainingCount, 3);
    EXPECT_EQ(Feed().GetInventoryCount(2002), 9);
    EXPECT_EQ(_meals.Meals.size(), 1u);
}

TEST_F(FeedingStationTest, AStationThatGoesTakesItsRulesOffTheController) {
    _station->Destroy();
    Tick();
    // Slot 2 was refused while the station was there, so a yes shows that its filter is gone. The
    // controller outlives the station, and a rule left behind would ask a component that no longer
    // exists.
    EXPECT_TRUE(_controller->IsSlotUsable(2));
    _controller->TryClaimSlot(7);
    EXPECT_FLOAT_EQ(_controller->GetInteractionDurationSecondsForOwner(7), 6) << "the row's own duration";
    // The release must also go through with no station there to settle a meal.
    _controller->Release(7);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

/// The porch of a town whose third region is still for sale.
class StrayPorchTest : public SaveTest {
protected:
    StrayPorchTest() {
        GameLogic::Initialize();
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        Save().Town().SetUnlockedRegionIndices({0, 1, 2});
        const auto art = Template::Load("Town/Objects/4003")->Instantiate();
        // The controller is added but deliberately not initialized, so the porch starts without
        // known seats until the test provides them.
        _controller = art->AddComponent<TileObjectBehaviorController>();
        Tick();
        _porch = art->GetComponent<TileObject4003StrayFeedStationBehavior>();
    }
    ~StrayPorchTest() override { GameLogic::Dispose(); }

    Handle<TileObjectBehaviorController> _controller;
    Handle<TileObject4003StrayFeedStationBehavior> _porch;
};

TEST_F(StrayPorchTest, APorchOpenedInPlayGetsItsStraysAndItsStrayWaitsForTheSeatsToBeKnown) {
    EXPECT_FALSE(_porch->SpawnedBubble());
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    EXPECT_FALSE(Save().StrayFeed().HasPool()) << "not in the middle of the purchase";
    // The pool is filled in the next tick and not inside the call that opens the region.
    Tick();
    EXPECT_TRUE(Save().StrayFeed().HasPool());
    EXPECT_TRUE(_porch->SpawnedBubble());

    Save().StrayFeed().State = StrayFeedState::Arrived;
    // The arrived cat has to come from the pool, so this can only follow the tick that filled it.
    Save().StrayFeed().ArrivedCatId = Save().StrayFeed().PoolCatIds.front();
    Save().MarkDirty();
    EXPECT_FALSE(_porch->SpawnedArrivalCat()) << "the controller has no seats yet";
    _controller->Initialize(4003, {0, 0, 0});
    // Read without a tick: initializing the controller is itself what brings the waiting stray
    // out, onto seat 0. The comparison below leaves out z.
    const auto cat = _porch->SpawnedArrivalCat();
    ASSERT_TRUE(cat);
    EXPECT_EQ(Vec2(cat->Object().LocalPosition()), _controller->TryGetSlotLocalPosition(0));
    EXPECT_TRUE(cat->GetComponent<TileObjectWorldCatSpineBinding>());
}

}  // namespace
}  // namespace qm
