/*
 * Checks that the town's facilities follow the save: which look they show, whether their name and
 * bubble are there, and whether cats may use them. A change in the save reaches a facility through
 * the document's change event, and most expectations here are read straight after the change,
 * without a tick. The first fixture builds bare art and opens features by unlocking regions; the
 * second loads the shipped templates and opens the features by table. Both need the game logic and
 * the world UI in place before a facility is spawned, and both dispose of the logic at the end.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "backend/PublicRecords.h"
#include "core/time/Clock.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/SaveTest.h"
#include "support/TestSupport.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/facilities/FacilityBehaviors.h"
#include "town/facilities/TileObject4000WinStreakBehavior.h"
#include "town/facilities/TileObjectNameLabel.h"
#include "town/facilities/WorkshopBehaviors.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/scene/VisitTownSource.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

/// The library and the town hall as the town spawns them: their art first, the controller after it.
class FacilitiesTest : public SaveTest {
protected:
    static constexpr std::string_view Bubble = R"(bubblePrefab="Town/Bubbles/CodexBubble" bubbleOffset="0 2 0")";

    FacilitiesTest() {
        GameLogic::Initialize();
        RedDotWiring::Start(Save());
        // The world UI comes before any facility, since the bubbles are hung under its spawn root.
        // Only region 0 is open at first, which leaves both the town hall and the library shut.
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        Save().Town().SetUnlockedRegionIndices({0});
    }
    ~FacilitiesTest() override { GameLogic::Dispose(); }

    // Builds the art with the behavior already on it and adds the controller afterwards, so the
    // behavior has to cope with a controller that arrives late. The name in the markup must be
    // that of the template argument, or the lookup at the end finds nothing. The tick lets the new
    // components start before the test looks at them.
    template <class Behavior>
    Handle<Behavior> Spawn(int tileObjectId, std::string_view behavior, std::string_view bubble = "") {
        const auto art = Make(fmt::format(R"(
            <Object name="{0}">
              <{1} {2}/>
              <TileObjectNameLabel/>
              <Object name="UnlockedStateVisual"/>
              <Object name="LockedStateVisual" active="false"/>
            </Object>)",
                                          tileObjectId, behavior, bubble));
        art->AddComponent<TileObjectBehaviorController>()->Initialize(tileObjectId, {0, 0, 0});
        Tick();
        return art->GetComponent<Behavior>();
    }

    // True only when the one visual is on and the other off, so a facility that showed both or
    // neither would not pass as unlocked.
    static bool ShowsUnlocked(const Component& facility) {
        return facility.Object().Find("UnlockedStateVisual")->IsActiveSelf() &&
               !facility.Object().Find("LockedStateVisual")->IsActiveSelf();
    }
    // A label without a handle has not been given a name in the world UI, so its visible flag
    // alone would not be enough.
    static bool ShowsName(const Component& facility) {
        const auto label = facility.GetComponent<TileObjectNameLabel>();
        return label->NameHandle() != TownWorldUiSystem::NoHandle && label->IsNameVisible();
    }
};

TEST_F(FacilitiesTest, TheSaveChangeThatOpensTheFeatureSwapsTheLookAndHidesTheName) {
    const auto hall = Spawn<TileObject4004TownHallBehavior>(4004, "TileObject4004TownHallBehavior");
    EXPECT_FALSE(hall->IsUnlocked());
    EXPECT_FALSE(ShowsUnlocked(*hall));
    EXPECT_TRUE(ShowsName(*hall));
    EXPECT_FALSE(hall->SpawnedBubble()) << "the town hall has no bubble";

    // Region 1 is what the town hall waits for. No tick follows, so the swap has to happen within
    // this call.
    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_TRUE(hall->IsUnlocked());
    EXPECT_TRUE(ShowsUnlocked(*hall));
    EXPECT_FALSE(ShowsName(*hall));
    // An open town hall is a building to tap, not a place for cats.
    EXPECT_FALSE(hall->TileObjectController()->IsCatInteractionAllowed());
}

TEST_F(FacilitiesTest, TheLibrarysBubbleComesWithItsFeatureFollowsItAndGoesWithIt) {
    const auto library = Spawn<TileObject4001CodexBookBehavior>(4001, "TileObject4001CodexBookBehavior", Bubble);
    EXPECT_FALSE(library->SpawnedBubble());

    // The library needs region 4: it opens with 0 to 4 and shuts again below with 0 to 3.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    const auto bubble = library->SpawnedBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Object().Name(), "CodexBubble_4001");
    EXPECT_TRUE(bubble->GetComponent<CodexBubble>());
    // The bubble is no child of the library, so it does not move along by itself; the library's
    // position plus the offset is applied in a tick, here 3 4 plus 0 2, which gives 3 6.
    EXPECT_EQ(bubble->Object().Parent(), TownWorldUiSystem::FindOrCreateInstance()->WorldSpawnRoot().Get());

    library->Object().SetPosition(Vec3(3, 4, 0));
    Tick();
    EXPECT_EQ(bubble->Object().Position(), Vec3(3, 6, 0));

    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    // After the tick the library has let go of its bubble and the object itself is gone, so the
    // handle kept by the test reads false as well.
    Tick();
    EXPECT_FALSE(library->SpawnedBubble());
    EXPECT_FALSE(bubble);
}

TEST_F(FacilitiesTest, ATapOnTheShutDyeWorksIsOnlyLogged) {
    const auto works = Spawn<TileObject4009PaintWorkshopBehavior>(4009, "TileObject4009PaintWorkshopBehavior");
    ASSERT_FALSE(works->IsUnlocked());
    works->TileObjectController()->RaiseTapped();
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "[TileObject4009PaintWorkshopBehavior] 잠금 상태 탭"), 1);
    works->SetEnabled(false);
    // The count is of the whole log, so a 1 here means that the second tap added nothing.
    works->TileObjectController()->RaiseTapped();
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "[TileObject4009PaintWorkshopBehavior] 잠금 상태 탭"), 1)
        << "not while it is switched off";
}

TEST_F(FacilitiesTest, AVisitedTownShowsItsOwnRegionsWhateverThePlayerHasOpened) {
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    const auto visited = std::make_shared<VisitTownSource>(VisitDataDto{.UnlockedRegions = {0, 1}});
    // The source must be registered before the facilities are spawned and taken out before the
    // test ends, because the registry is given a plain pointer to an object that this function
    // owns. The visited town has regions 0 and 1, enough for the hall but not for the library,
    // although the player's own save would open both.
    SceneServices::Register<ITownRenderSource>(visited.get());
    const auto library = Spawn<TileObject4001CodexBookBehavior>(4001, "TileObject4001CodexBookBehavior", Bubble);
    const auto hall = Spawn<TileObject4004TownHallBehavior>(4004, "TileObject4004TownHallBehavior");
    EXPECT_FALSE(library->IsUnlocked());
    EXPECT_TRUE(hall->IsUnlocked());
    SceneServices::Unregister<ITownRenderSource>(visited.get());
}

TEST_F(FacilitiesTest, ItListensToOneDocumentOnceAndFollowsTheNewOneAfterARestart) {
    const auto hall = Spawn<TileObject4004TownHallBehavior>(4004, "TileObject4004TownHallBehavior");
    // Counted once the hall has subscribed. Each switch off must drop exactly the subscription
    // that the switch on made, or the number would drift over the two rounds.
    const size_t listeners = Save().OnChanged.SubscriberCount();
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    EXPECT_EQ(Save().OnChanged.SubscriberCount(), listeners);

    // Kept to compare addresses, never to be read: loading replaces the document, and the
    // assertion makes sure that it is a different object. Switching the hall off and on then has
    // to move its subscription to the new one, otherwise the region change below would go unheard.
    PlayerSaveData* before = &Save();
    LoadSave(Save().Serialize());
    ASSERT_NE(&Save(), before);
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_TRUE(hall->IsUnlocked());
}

/// The pond and the two workshops as their shipped templates make them, with their features open.
class OpenWorkshopsTest : public SaveTest {
protected:
    // The replaced table opens the three features under the condition Always, so these tests need
    // no regions.
    OpenWorkshopsTest()
        : SaveTest({{"data_feature_unlock",
                     "UnlockFeature,ConditionType,ConditionValue,Comment\nMoleWorkshop,Always,0,\nWinStreak,Always,0,\n"
                     "PaintWorkshop,Always,0,\n"}}) {
        GameLogic::Initialize();
        Template::Load("Town/Systems/WorldUi")->Instantiate();
    }
    ~OpenWorkshopsTest() override { GameLogic::Dispose(); }

    // Unlike the fixture above, this takes the art from the template shipped for the id, with the
    // behavior already in it. The controller is again added last and a tick passes before the
    // behavior is handed out.
    template <class Behavior>
    Handle<Behavior> Spawn(int tileObjectId) {
        const auto facility = Template::Load(fmt::format("Town/Objects/{}", tileObjectId))->Instantiate();
        facility->SetName(fmt::format("{}", tileObjectId));
        facility->AddComponent<TileObjectBehaviorController>()->Initialize(tileObjectId, {0, 0, 0});
        Tick();
        return facility->GetComponent<Behavior>();
    }
};

TEST_F(OpenWorkshopsTest, TheBuildersWithNoUpgradeRestInFrontOfTheWorkshop) {
    // Puts the given number of upgrading tiles in a row at y 5, each of them keeping one builder
    // busy.
    const auto upgrade = [](int count) {
        for (int i = 0; i < count; ++i) PlaceTile(1000, i, 5)->State = TileObjectState::Upgrading;
    };
    const auto workshop = Spawn<TileObject4005MoleWorkshopBehavior>(4005);
    ASSERT_TRUE(workshop->IsUnlocked());
    // Builders, upgrades, and how many rest: 3 less 1 leaves 2, 2 less 2 leaves none, and 1 less 3
    // stops at 0 instead of going negative. The bubble is there just when somebody rests.
    const std::tuple<int, int, int> cases[] = {{3, 1, 2}, {2, 2, 0}, {1, 3, 0}, {5, 0, 5}};
    for (const auto& [builders, upgrades, resting] : cases) {
        // Without this the upgrades of the earlier cases would be counted again.
        Save().PlacedTiles().clear();
        upgrade(upgrades);
        Save().Town().SetMoleBuilderCount(builders);
        // The tiles were changed directly, so the event is raised by hand to make the workshop
        // count anew.
        GameLogic::MoleWorkshop().OnBuilderStateChanged.Raise();
        EXPECT_EQ(workshop->ShownBuilderCount(), resting) << builders << " " << upgrades;
        EXPECT_EQ(static_cast<bool>(workshop->SpawnedBubble()), resting > 0) << builders << " " << upgrades;
    }
    // Relies on the last case, which leaves five builders resting: the first mole is out and the
    // bubble is still there. Which idle it plays is left open, as long as it is one of the list.
    const auto mole = workshop->Object().Find("Builders/Mole1")->GetComponent<SkeletonAnimation>();
    const auto& idles = TileObject4005MoleWorkshopBehavior::MoleBuilderIdleAnimationNames;
    EXPECT_NE(std::ranges::find(idles, mole->State()->Current(0)->AnimationName()), idles.end());
    EXPECT_TRUE(workshop->SpawnedBubble()->GetComponent<MoleWorkshopBubble>());
}

TEST_F(OpenWorkshopsTest, SwansSwimWhileAStreakRunsAndTheCatsKeepAwayMeanwhile) {
    PlaceTile(4000);
    const auto pond = Spawn<TileObject4000WinStreakBehavior>(4000);
    const auto controller = pond->TileObjectController();
    EXPECT_FALSE(pond->AreSwansActive());
    EXPECT_TRUE(controller->IsCatInteractionAllowed());
    ASSERT_TRUE(pond->SpawnedBubble()) << "ready to start";

    Save().WinStreak().IsActive = true;
    Save().WinStreak().StartedAtLocal = Clock::Now().ToRoundTrip();
    // The two fields are plain writes; MarkDirty is what tells the pond to look again. The same
    // holds when the streak is ended below.
    Save().MarkDirty();
    EXPECT_TRUE(pond->AreSwansActive());
    EXPECT_TRUE(pond->Object().Find("UnlockedStateVisual/MotherSwan")->IsActiveSelf());
    // The swans take over the pond, so it stops being a target for cats as well, and both flags
    // must come back once the streak ends.
    EXPECT_FALSE(controller->IsCatInteractionAllowed());
    EXPECT_FALSE(controller->IsTargetEnabled());

    Save().WinStreak().IsActive = false;
    Save().MarkDirty();
    EXPECT_FALSE(pond->AreSwansActive());
    EXPECT_FALSE(pond->Object().Find("UnlockedStateVisual/BabySwan")->IsActiveSelf());
    EXPECT_TRUE(controller->IsCatInteractionAllowed());
    EXPECT_TRUE(controller->IsTargetEnabled());
}

TEST_F(OpenWorkshopsTest, TheDyeWorksCallsOnlyWithAFlowerOfEachColour) {
    const auto works = Spawn<TileObject4009PaintWorkshopBehavior>(4009);
    Save().Currency().SetFlowerRed(2);
    Save().Currency().SetFlowerYellow(1);
    // Two red and one yellow are three flowers but only two colours, so the spare red does not
    // stand in for the missing blue. Losing the last yellow takes the bubble away again.
    EXPECT_FALSE(works->SpawnedBubble());
    Save().Currency().SetFlowerBlue(1);
    ASSERT_TRUE(works->SpawnedBubble());
    EXPECT_TRUE(works->SpawnedBubble()->GetComponent<PaintWorkshopBubble>());
    Save().Currency().SetFlowerYellow(0);
    EXPECT_FALSE(works->SpawnedBubble());
}

}  // namespace
}  // namespace qm
