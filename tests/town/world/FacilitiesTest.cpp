#include <gtest/gtest.h>

#include "backend/PublicRecords.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/SaveTest.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/facilities/FacilityBehaviors.h"
#include "town/facilities/TileObjectNameLabel.h"
#include "town/objects/TileObjectBehaviorController.h"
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
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        Save().Town().SetUnlockedRegionIndices({0});
    }
    ~FacilitiesTest() override { GameLogic::Dispose(); }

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

    static bool ShowsUnlocked(const Component& facility) {
        return facility.Object().Find("UnlockedStateVisual")->IsActiveSelf() &&
               !facility.Object().Find("LockedStateVisual")->IsActiveSelf();
    }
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

    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_TRUE(hall->IsUnlocked());
    EXPECT_TRUE(ShowsUnlocked(*hall));
    EXPECT_FALSE(ShowsName(*hall));
    EXPECT_FALSE(hall->TileObjectController()->IsCatInteractionAllowed());
}

TEST_F(FacilitiesTest, TheLibrarysBubbleComesWithItsFeatureFollowsItAndGoesWithIt) {
    const auto library = Spawn<TileObject4001CodexBookBehavior>(4001, "TileObject4001CodexBookBehavior", Bubble);
    EXPECT_FALSE(library->SpawnedBubble());

    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    const auto bubble = library->SpawnedBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Object().Name(), "CodexBubble_4001");
    EXPECT_TRUE(bubble->GetComponent<CodexBubble>());
    EXPECT_EQ(bubble->Object().Parent(), TownWorldUiSystem::FindOrCreateInstance()->WorldSpawnRoot().Get());

    library->Object().SetPosition(Vec3(3, 4, 0));
    Tick();
    EXPECT_EQ(bubble->Object().Position(), Vec3(3, 6, 0));

    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    Tick();
    EXPECT_FALSE(library->SpawnedBubble());
    EXPECT_FALSE(bubble);
}

TEST_F(FacilitiesTest, AVisitedTownShowsItsOwnRegionsWhateverThePlayerHasOpened) {
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4});
    const auto visited = std::make_shared<VisitTownSource>(VisitDataDto{.UnlockedRegions = {0, 1}});
    SceneServices::Register<ITownRenderSource>(visited.get());
    const auto library = Spawn<TileObject4001CodexBookBehavior>(4001, "TileObject4001CodexBookBehavior", Bubble);
    const auto hall = Spawn<TileObject4004TownHallBehavior>(4004, "TileObject4004TownHallBehavior");
    EXPECT_FALSE(library->IsUnlocked());
    EXPECT_TRUE(hall->IsUnlocked());
    SceneServices::Unregister<ITownRenderSource>(visited.get());
}

TEST_F(FacilitiesTest, ItListensToOneDocumentOnceAndFollowsTheNewOneAfterARestart) {
    const auto hall = Spawn<TileObject4004TownHallBehavior>(4004, "TileObject4004TownHallBehavior");
    const size_t listeners = Save().OnChanged.SubscriberCount();
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    EXPECT_EQ(Save().OnChanged.SubscriberCount(), listeners);

    PlayerSaveData* before = &Save();
    LoadSave(R"({"_town": {"_unlockedRegionIndices": [0]}})");
    ASSERT_NE(&Save(), before);
    hall->SetEnabled(false);
    hall->SetEnabled(true);
    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_TRUE(hall->IsUnlocked());
}

}  // namespace
}  // namespace qm
