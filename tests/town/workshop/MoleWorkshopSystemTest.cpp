/*
 * Runs the workshop's scene system over a small town to check how the upgrade rules show up in the
 * world. The rules change the shared placement records; the system notices on its frames, on entry
 * and on regaining focus, and then puts up or removes construction sites, celebrates and keeps a
 * list of finished objects waiting to be shown. Upgrades started before StartSystem stand for
 * those begun before the player entered the town. The last test builds the construction site's
 * fence directly, without the system.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Application.h"
#include "engine/render/draw/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "town/workshop/TileObjectUpgradeConstructionVisual.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

/// The plain town with a cushion (2 x 2, five minutes to its second level) and a post, and the workshop's system.
class MoleWorkshopSystemTest : public PlainTown {
protected:
    // Two builders and 100 coins let both objects be upgraded at the same time. The rules must be
    // initialised before the save is filled, and the objects are placed before LoadTown so that
    // the town is built with them.
    MoleWorkshopSystemTest() {
        GameLogic::Initialize();
        Save().SetCoin(100);
        Save().Town().SetMoleBuilderCount(2);
        CushionPlacement = PlaceTile(Cushion, 5, 5);
        PostPlacement = PlaceTile(Post, 10, 10);
        CushionPlacement->Level = PostPlacement->Level = 1;
    }
    ~MoleWorkshopSystemTest() override { GameLogic::Dispose(); }

    // The closing tick lets the system do its work on entry, so tests may read its results right
    // after this call.
    void StartSystem() {
        LoadTown();
        System = Make(R"(<MoleWorkshopSystem constructionVisualPrefab="Town/Construction/ConstructionSite"/>)")
                     ->GetComponent<MoleWorkshopSystem>();
        Tick();
    }
    static std::int64_t Now() { return MoleWorkshopSystem::NowEpochSeconds(); }
    // The default time is evaluated at each call, so an upgrade started after a Wait begins at the
    // advanced time. A failed ASSERT leaves this helper alone, and the calling test goes on.
    static void Upgrade(const std::shared_ptr<TownTilePlacementSaveRecord>& placement, std::int64_t at = Now()) {
        ASSERT_TRUE(GameLogic::MoleWorkshop().StartUpgrade(Save(), placement->InstanceId, at));
    }
    // Moves the clock without running a frame, so the system learns of the new time at its next
    // update or focus change.
    static void Wait(Seconds seconds) { Clock::Advance(TimeSpan::FromSeconds(seconds)); }
    // Gives an empty handle when no site stands on the placement.
    Handle<SceneObject> SiteOn(const std::shared_ptr<TownTilePlacementSaveRecord>& placement) const {
        return System->FindConstructionVisual(placement->InstanceId);
    }

    std::shared_ptr<TownTilePlacementSaveRecord> CushionPlacement, PostPlacement;
    Handle<MoleWorkshopSystem> System;
};

TEST_F(MoleWorkshopSystemTest, AnUpgradeSeenToEndCelebratesOnceTakesItsSiteDownAndWaitsToBeShown) {
    StartSystem();
    Upgrade(CushionPlacement);
    Tick();
    const auto site = SiteOn(CushionPlacement);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->Name(), "ConstructionVisual_" + CushionPlacement->InstanceId);
    EXPECT_EQ(site->GetComponent<TileObjectUpgradeConstructionVisual>()->SpawnedPieces().size(), 8u);
    // Cats are kept off the object while it is being built; the post shows that others are not
    // affected.
    EXPECT_FALSE(ObjectAt(5, 5)->IsCatInteractionAllowed());
    EXPECT_TRUE(ObjectAt(10, 10)->IsCatInteractionAllowed());

    // Even with the 1.5 seconds of frames the time stays short of the 300 the upgrade takes. The
    // further 3 seconds carry it past the end.
    Wait(297);
    RunFor(1.5f);
    EXPECT_EQ(CushionPlacement->Level, 1);
    Wait(3);
    RunFor(1.5f);
    EXPECT_EQ(CushionPlacement->Level, 2);
    EXPECT_FALSE(SiteOn(CushionPlacement));
    EXPECT_TRUE(ObjectAt(5, 5)->IsCatInteractionAllowed());
    EXPECT_EQ(System->CelebrationCount(), 1);
    EXPECT_EQ(System->PendingInstanceIds(), std::vector{CushionPlacement->InstanceId});
    // More frames with the claim still pending must not set off the celebration again.
    RunFor(2);
    EXPECT_EQ(System->CelebrationCount(), 1);
}

TEST_F(MoleWorkshopSystemTest, TheCushionShowsTheLevelItIsAtAndItsNextOnceTheUpgradeEnds) {
    // The replacement has to be in place before the town loads. Both level parts start out
    // inactive, so whichever is visible later was switched on by the level.
    AddResource("Town/Objects/1000.xml", R"(
        <SpriteRenderer sprite="Particles/Dot">
          <SpriteRenderer name="Level2" sprite="Particles/Dot" active="false"><TileObjectLevelLook fromLevel="2" toLevel="2"/></SpriteRenderer>
          <SpriteRenderer name="Level3" sprite="Particles/Dot" active="false"><TileObjectLevelLook fromLevel="3"/></SpriteRenderer>
        </SpriteRenderer>)");
    CushionPlacement->Level = 2;
    StartSystem();
    const auto shown = [&](std::string_view part) {
        // Inactive parts must be included, or a hidden level would not be found at all.
        for (const auto& renderer : ObjectAt(5, 5)->Object().GetComponentsInChildren<Renderer>(Inactive::Include)) {
            if (renderer->Object().Name() == part) return renderer->Object().IsActiveSelf();
        }
        // Without this a misspelt part name would pass for a hidden one.
        ADD_FAILURE() << part;
        return false;
    };
    EXPECT_TRUE(shown("Level2"));
    EXPECT_FALSE(shown("Level3"));

    Upgrade(CushionPlacement);
    Wait(1800);
    RunFor(1.5f);
    ASSERT_EQ(CushionPlacement->Level, 3);
    EXPECT_FALSE(shown("Level2"));
    EXPECT_TRUE(shown("Level3"));
}

TEST_F(MoleWorkshopSystemTest, WhatEndedWhileTheGameWasAwayCompletesOnEntryOrReturnWithoutAFireworkOnEntry) {
    // The start lies 1000 seconds back, past the end of the upgrade, so it completes on entry. The
    // system never saw it under way, hence no celebration, but the claim is still made.
    Upgrade(PostPlacement, Now() - 1000);
    StartSystem();
    EXPECT_EQ(PostPlacement->Level, 2);
    EXPECT_EQ(System->CelebrationCount(), 0);
    EXPECT_TRUE(SceneServices::TryGet<IMoleWorkshopClaims>()->HasPending());

    // In the background no frame runs; coming back finishes it at once, and the player saw it under way.
    Upgrade(CushionPlacement);
    // This frame lets the system see the upgrade running, which is what earns the celebration on
    // return.
    Tick();
    Application::SetFocused(false);
    Wait(600);
    Application::SetFocused(true);
    // No tick comes in between: regaining focus alone must complete the upgrade.
    EXPECT_EQ(CushionPlacement->Level, 2);
    EXPECT_EQ(System->CelebrationCount(), 1);
    // Claims are kept in the order in which the upgrades were completed.
    EXPECT_EQ(System->PendingInstanceIds(), (std::vector{PostPlacement->InstanceId, CushionPlacement->InstanceId}));
}

TEST_F(MoleWorkshopSystemTest, EntryGivesUnlevelledObjectsTheirFirstLevelAndClaimsStayOnceEach) {
    CushionPlacement->Level = 0;
    StartSystem();
    EXPECT_EQ(CushionPlacement->Level, 1);
    IMoleWorkshopClaims& claims = *System;
    // A repeated id is stored once and an empty one is ignored, so a single Remove clears "a" and
    // leaves "b" alone.
    claims.Add("a");
    claims.Add("a");
    claims.Add("");
    claims.Add("b");
    claims.Remove("a");
    EXPECT_EQ(claims.PendingInstanceIds(), std::vector<std::string>{"b"});
}

TEST_F(MoleWorkshopSystemTest, ASiteThatWasLostStandsAgainAtTheNextRefresh) {
    Upgrade(PostPlacement);
    StartSystem();
    const auto first = SiteOn(PostPlacement);
    ASSERT_TRUE(first);
    first->Destroy();
    // Lets the destruction take effect, so that the refresh meets a site that is really gone.
    Tick();
    System->RefreshAll();
    const auto second = SiteOn(PostPlacement);
    ASSERT_TRUE(second);
    // The old handle stays empty, so the second site is a new object and not the first one
    // revived.
    EXPECT_FALSE(first);
    EXPECT_EQ(System->CelebrationCount(), 0);
}

/// The fence on footprints of several sizes: how many pieces, how many in front, and which are mirrored.
TEST_F(MoleWorkshopSystemTest, TheFenceGoesRoundTheWholeFootprintWithTheFrontAboveAndTwoSidesMirrored) {
    LoadTown();
    const auto site =
        Template::Load("Town/Construction/ConstructionSite")->Instantiate<TileObjectUpgradeConstructionVisual>();
    ASSERT_TRUE(site);
    struct Case {
        Vec2Int Footprint;
        std::size_t Pieces, Front;
        /// On a long footprint a side piece may stand straight below the origin, neither left nor right of it.
        bool HasNoMiddle;
    };
    // The pieces number twice the sum of the sides: 2 x 2 gives 8. A side of 0 counts as 1, so {0,
    // 3} also gives 2 * (1 + 3) = 8.
    for (const auto& [footprint, pieces, front, hasNoMiddle] :
         {Case{{1, 1}, 4, 2, true}, Case{{2, 2}, 8, 4, true}, Case{{0, 3}, 8, 3, false}, Case{{3, 1}, 8, 3, false}}) {
        site->Build({5, 5, 0}, footprint);
        // The second build must replace the first, or the piece count would double.
        site->Build({5, 5, 0}, footprint);
        ASSERT_EQ(site->SpawnedPieces().size(), pieces) << footprint.x << "x" << footprint.y;
        std::size_t inFront = 0;
        for (const auto& piece : site->SpawnedPieces()) {
            const int order = piece->GetComponentInChildren<Renderer>(Inactive::Include)->SortingOrder();
            // The sorting order alone tells front from back: 100 in front, -100 behind.
            const bool isFront = order > 0, isLeft = piece->LocalPosition().x < 0;
            inFront += isFront;
            EXPECT_EQ(std::abs(order), 100);
            if (hasNoMiddle)
                EXPECT_EQ(piece->LocalScale().x < 0, isFront != isLeft) << footprint.x << "x" << footprint.y;
        }
        EXPECT_EQ(inFront, front) << footprint.x << "x" << footprint.y;
        const auto& builder = site->MoleBuilder();
        ASSERT_TRUE(builder);
        EXPECT_TRUE(builder->Object().IsActiveSelf());
        EXPECT_TRUE(builder->State() && builder->State()->Current(0));
    }
    site->Clear();
    EXPECT_TRUE(site->SpawnedPieces().empty());
    // Clearing removes the pieces but merely hides the builder, which remains for another build.
    EXPECT_FALSE(site->MoleBuilder()->Object().IsActiveSelf());
}

}  // namespace
}  // namespace qm
