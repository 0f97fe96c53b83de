/*
 * Checks how a player's progress opens features, regions and tutorials, and how a loaded save is
 * repaired. Features react to changes in the save and tell their listeners, while regions and
 * tutorials are asked directly. RestartWith replays a launch from given JSON, because some
 * corrections happen while the game logic starts up. Several conditions depend on one another,
 * such as the peddler opening with region 2, so the order in which a test sets levels and regions
 * matters.
 */
#include <gmock/gmock.h>

#include "data/gamedata/rows/RegionData.h"
#include "logic/ads/DailyFreeReviveLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using enum FeatureType;

class ProgressRulesTest : public RulesTest {
protected:
    static constexpr int Movable = 1001;
    static constexpr int Fixed = 4010;

    // Region 2 is the cheapest neighbour of region 0, region 1 has a capacity of -1, and region 4
    // borders region 1. Region 2 also brings one movable and one fixed object.
    ProgressRulesTest()
        : RulesTest({
              {"data_feature_unlock",
               "UnlockFeature,ConditionType,ConditionValue\nShop,Always,0\nFeeding,LevelReached,10\n"
               "CatBus,LevelReached,10\nCatSkin,TutorialCompleted,3\nPeddler,RegionUnlocked,2"},
              {"data_region",
               "Index,CatCapacity,UnlockCostType,UnlockCostAmount,AdjacentRegions\n"
               "0,5,Coin,0,1|2\n3,1,Coin,300,0\n1,-1,Coin,300,0\n2,8,Coin,200,0\n4,1,Gem,0,1"},
              {"data_region_preset_tile", "RegionId,TileObjectId,GridX,GridY\n2,1001,1,1\n2,4010,5,6"},
          }) {}

    static FeatureUnlockLogic& Features() { return GameLogic::FeatureUnlock(); }
    static RegionUnlockLogic& Regions() { return GameLogic::RegionUnlock(); }
    static TutorialProgressLogic& Tutorials() { return GameLogic::TutorialProgress(); }

    static void RestartWith(std::string json) {
        // The save is loaded between Dispose and Initialize, so that the new logic already sees it
        // when it starts.
        GameLogic::Dispose();
        LoadSave(std::move(json));
        GameLogic::Initialize();
    }
};

TEST_F(ProgressRulesTest, AFeatureIsAnnouncedOnceAsTheSaveChanges) {
    std::vector<FeatureType> opened;
    const Subscription watch = Features().OnFeatureUnlocked.Watch([&](FeatureType feature) {
        opened.push_back(feature);
        // Feeding is announced first, and CatBus must already count as open then. The states are
        // therefore updated before any listener is told.
        EXPECT_TRUE(Features().IsFeatureUnlocked(CatBus));
    });
    Save().SetLevel(9);
    EXPECT_TRUE(Features().IsFeatureUnlockedAtLevel(Feeding, 10));
    EXPECT_FALSE(Features().IsFeatureUnlockedAtLevel(CatSkin, 99));
    Save().SetLevel(10);
    Save().SetLevel(11);
    EXPECT_THAT(opened, ElementsAre(Feeding, CatBus));
    // Mailbox has no row in the table, and a feature without a row stays locked.
    EXPECT_FALSE(Features().IsFeatureUnlocked(Mailbox));
}

TEST_F(ProgressRulesTest, FeaturesFollowAReplacedSave) {
    Save().SetLevel(10);
    int changes = 0;
    const Subscription watch = Features().OnFeatureUnlockStateChanged.Watch([&] { ++changes; });
    // Replacing the save locks Feeding again with one notice. The second notice proves that the
    // logic now watches the new save, and that two features opening at once cause a single state
    // change.
    SaveDataController::Find()->ResetData();
    EXPECT_FALSE(Features().IsFeatureUnlocked(Feeding));
    EXPECT_EQ(changes, 1);
    Save().SetLevel(10);
    EXPECT_EQ(changes, 2);
}

TEST_F(ProgressRulesTest, ARestartMakesNewRulesThatStartLocked) {
    const Handle<FeatureUnlockLogic> old = &Features();
    GameLogic::Dispose();
    // The handle turns empty when its object is destroyed. Features() then makes a new object, in
    // which even the Always feature stays locked until Initialize, whereas the static check reads
    // the save and needs no start.
    EXPECT_FALSE(old);
    FeatureUnlockLogic& early = Features();
    EXPECT_FALSE(early.IsFeatureUnlocked(Shop));
    EXPECT_TRUE(FeatureUnlockLogic::IsFeatureUnlockedFor(Shop, Save()));
    GameLogic::Initialize();
    EXPECT_TRUE(early.IsFeatureUnlocked(Shop));
}

TEST_F(ProgressRulesTest, OnlyTheCheapestNeighbourIsForSale) {
    const auto analytics = RecordedAnalytics::Install();
    Save().SetCoin(199);
    EXPECT_FALSE(Regions().TryUnlockRegion(Save(), 2));
    Save().SetCoin(500);
    // 500 coins would pay for region 1, but region 2 costs 200 and has to be bought first.
    EXPECT_FALSE(Regions().TryUnlockRegion(Save(), 1));

    PlaceTile(Movable);
    EXPECT_TRUE(Regions().TryUnlockRegion(Save(), 2));
    // One object was placed by the test, so region 2 adds one of its two presets to the town.
    // Capacity is 5 + 8 = 13.
    EXPECT_EQ(Save().PlacedTiles().size(), 2u);
    EXPECT_EQ(Regions().GetTotalCatCapacity(Save()), 13);
    EXPECT_THAT(analytics->Ids(), ElementsAre("spend_virtual_currency", "region_unlock", "landmark_restore_02"));

    // The remaining 300 coins pay for region 1 exactly. Its capacity of -1 means unlimited, and
    // region 4 then opens at no cost.
    EXPECT_TRUE(Regions().TryUnlockRegion(Save(), 1));
    EXPECT_TRUE(Regions().HasUnlimitedCatCapacity(Save()));
    EXPECT_EQ(Save().Coin(), 0);
    EXPECT_TRUE(Regions().TryUnlockRegion(Save(), 4));
}

TEST_F(ProgressRulesTest, LoadingTheTownGivesARegionItsObjectsBack) {
    // This marks the region as open without handing out its objects, as in a save that lacks them.
    Save().Town().TryUnlockRegion(2);
    const auto kept = PlaceTile(Fixed);
    kept->IsFlipped = true;
    PlaceTile(Fixed);

    // Of the two fixed objects the first is kept, moved to its preset cell and turned back, and
    // the other is removed. The missing movable object goes to the pending rewards instead of onto
    // the map. A second call finds nothing to do.
    EXPECT_TRUE(RegionUnlockLogic::EnsureRegionPresetTiles(Save()));
    EXPECT_TRUE(TestLog::TakeError("Removed duplicate"));
    EXPECT_THAT(Save().PlacedTiles(), ElementsAre(kept));
    EXPECT_EQ(std::tuple(kept->CellX, kept->CellY, kept->IsFlipped), std::tuple(5, 6, false));
    EXPECT_EQ(Save().PendingRewards().at(0)->Index, Movable);
    EXPECT_FALSE(RegionUnlockLogic::EnsureRegionPresetTiles(Save()));
}

TEST_F(ProgressRulesTest, AFirstLaunchThatQuitHalfwayLosesTheStarterCat) {
    // At level 1 the starter cat, its adoption mark and its pending reward are all dropped at
    // startup; at level 2 all three are kept.
    for (const auto& [level, left] : {std::pair(1, 0u), {2, 1u}}) {
        RestartWith(fmt::format(R"({{"_level":{},"_cats":[{{"CatId":1000}}],"_adoptCatAtLeastOnce":[1000],
                                    "_pendingRewards":[{{"Type":"Cat","Index":1000}}]}})",
                                level));
        EXPECT_EQ(Save().Cats().size(), left);
        EXPECT_EQ(Save().PendingRewards().size(), left);
        EXPECT_EQ(Save().CatsDomain().AdoptCatAtLeastOnce().size(), left);
    }
}

TEST_F(ProgressRulesTest, TheTownOpensOnceTheFirstLevelIsEntered) {
    // The first question uses up the answer, so a second entry does not clear the screen again.
    EXPECT_TRUE(Tutorials().ShouldClearMainOnFirstLaunchEntry());
    EXPECT_FALSE(Tutorials().ShouldClearMainOnFirstLaunchEntry());
    EXPECT_TRUE(Tutorials().ShouldBlockTownTapInteractions());
    Tutorials().NotifyFirstLaunchCorePlayStarted();
    EXPECT_FALSE(Tutorials().ShouldBlockTownTapInteractions());
    EXPECT_TRUE(Tutorials().TryCompleteFirstLaunchTutorial());
    EXPECT_FALSE(Tutorials().TryCompleteFirstLaunchTutorial());
    EXPECT_FALSE(Tutorials().TryMarkTutorialCompleted(14));
    EXPECT_EQ(Tutorials().GetNextPendingTutorialIndex(), 2);
}

TEST_F(ProgressRulesTest, OutgrownTutorialsCompleteThemselves) {
    RestartWith(
        R"({"_level":4,"_unlockedRegionIndices":[0,3],"_shopSaveDataList":[{"ShopIndex":1,"PurchaseCount":1}]})");
    // The level, the open region and the purchase in this save complete three tutorials at
    // startup, without the player going through them.
    EXPECT_THAT(Save().Progress().CompletedTutorialIndices(), ElementsAre(2, 5, 8));

    // Product 10000 costs nothing before region 2 is open and its own price of 3 afterwards. The
    // same region opens the peddler, so the buying tutorial cannot complete earlier, and
    // completing it starts the resale tutorial.
    EXPECT_EQ(Tutorials().ResolveShopPriceAmount(10000, 3), 0);
    EXPECT_FALSE(Tutorials().TryCompletePeddlerBuyTutorial());
    Save().Town().TryUnlockRegion(2);
    EXPECT_EQ(Tutorials().ResolveShopPriceAmount(10000, 3), 3);
    EXPECT_FALSE(Tutorials().IsPeddlerResellTutorialActive());
    EXPECT_TRUE(Tutorials().TryCompletePeddlerBuyTutorial());
    EXPECT_TRUE(Tutorials().IsPeddlerResellTutorialActive());
}

TEST_F(ProgressRulesTest, PastTheFirstLevelsOneReviveADayIsFree) {
    using DailyFreeReviveLogic::TryConsumeFreeRevive;
    const DateTime evening(2026, 6, 10, 23, 59);
    EXPECT_TRUE(TryConsumeFreeRevive(Save(), 10, evening));
    EXPECT_TRUE(TryConsumeFreeRevive(Save(), 11, evening));
    EXPECT_FALSE(TryConsumeFreeRevive(Save(), 11, evening));
    // Level 10 is still free after the daily revive has been used, and the first call did not use
    // it up. One minute past 23:59 is a new day, so level 11 gets its free revive again.
    EXPECT_TRUE(TryConsumeFreeRevive(Save(), 10, evening));
    EXPECT_TRUE(TryConsumeFreeRevive(Save(), 11, evening.AddMinutes(1)));
}

}  // namespace
}  // namespace qm
