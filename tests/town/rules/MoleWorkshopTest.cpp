/*
 * Exercises the upgrade rules for town objects against a small in-memory level table, without a
 * scene. Time is passed in as epoch seconds, so a test picks the moment at which an upgrade
 * starts, is shortened or completes. An upgrade takes coins at the start and leaves the placement
 * in the Upgrading state until a completion or a paid shortening raises its level. The placement
 * records are shared with the save, so the tests read level and state straight from the pointer
 * they were given.
 */
#include <gtest/gtest.h>

#include "logic/items/GameItemLogic.h"
#include "support/RulesTest.h"
#include "support/TestSupport.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"

namespace qm {
namespace {

class MoleWorkshopTest : public RulesTest {
protected:
    static constexpr int Upgradable = 1000, Fixed = 1001, Floor = 3003;
    static constexpr std::int64_t Now = 1'800'000'000;

    // Object 1000 needs 10 coins and 900 seconds to go from level 1 to its top level 2, while 1001
    // has a single level. The floor's score of 100 is large so that it would show in a total.
    MoleWorkshopTest()
        : RulesTest({{"data_tile_object_level",
                      "TileObjectId,Level,Score,UpgradeTimeSec,UpgradeCostType,UpgradeCostAmount\n"
                      "1000,1,3,900,Coin,10\n1000,2,7,0,Coin,0\n1001,1,5,0,Coin,0\n3003,1,100,0,Coin,0"}}) {}

    static MoleWorkshopLogic& Workshop() { return GameLogic::MoleWorkshop(); }

    // Sets the purse to exactly the price, overwriting any earlier balance, so it holds no coins
    // afterwards.
    static std::shared_ptr<TownTilePlacementSaveRecord> PlaceUpgrading() {
        const auto placement = PlaceTile(Upgradable);
        Save().SetCoin(10);
        EXPECT_TRUE(Workshop().StartUpgrade(Save(), placement->InstanceId, Now));
        return placement;
    }
};

TEST_F(MoleWorkshopTest, ShorteningGetsCheaperByTheHour) {
    // The price is one gem per started 300 seconds up to 43200, then per started 600 up to 86400,
    // then per started 1200. So 86400 costs 144 + 72 = 216, and 87601 starts a second 1200-second
    // step: 218.
    const std::pair<std::int64_t, int> cases[] = {{-5, 0},      {0, 0},       {1, 1},       {300, 1},
                                                  {301, 2},     {43200, 144}, {43201, 145}, {86400, 216},
                                                  {86401, 217}, {87600, 217}, {87601, 218}};
    for (const auto& [seconds, gems] : cases)
        EXPECT_EQ(MoleWorkshopLogic::CalculateShortenCost(seconds), gems) << seconds;
}

TEST_F(MoleWorkshopTest, AnUpgradeIsPaidForWaitedForAndStopsAtTheTopLevel) {
    Save().SetCoin(9);
    EXPECT_FALSE(Workshop().StartUpgrade(Save(), PlaceTile(Upgradable)->InstanceId, Now));

    const auto placement = PlaceUpgrading();
    EXPECT_EQ(Save().Coin(), 0);
    EXPECT_EQ(placement->State, TileObjectState::Upgrading);
    EXPECT_FALSE(Workshop().CompleteUpgrade(Save(), placement->InstanceId, Now + 899));
    EXPECT_TRUE(Workshop().CompleteUpgrade(Save(), placement->InstanceId, Now + 900));
    // The placement is Active again, so a repeated call must not raise the level twice.
    EXPECT_FALSE(Workshop().CompleteUpgrade(Save(), placement->InstanceId, Now + 900));
    EXPECT_EQ(placement->Level, 2);
    EXPECT_GT(Save().TownRank().TownRankSeasons().at(0)->TileObjectLevelUpScore, 0);
    EXPECT_EQ(placement->State, TileObjectState::Active);
    EXPECT_FALSE(Workshop().StartUpgrade(Save(), placement->InstanceId, Now));
}

TEST_F(MoleWorkshopTest, GemsPayOnlyForTheTimeThatIsLeft) {
    const auto hurried = PlaceUpgrading(), overdue = PlaceUpgrading();
    // The full 900 seconds cost 3 gems, one more than the purse holds. After 300 seconds the
    // remaining 600 cost 2, and the overdue upgrade costs nothing, so it finishes with an empty
    // purse.
    Save().Currency().SetFreeGem(2);
    EXPECT_FALSE(Workshop().ShortenUpgrade(Save(), hurried->InstanceId, Now));
    EXPECT_EQ(hurried->UpgradeEndAt, Now + 900);
    EXPECT_TRUE(Workshop().ShortenUpgrade(Save(), hurried->InstanceId, Now + 300));
    EXPECT_EQ(Save().Gem(), 0);
    EXPECT_TRUE(Workshop().ShortenUpgrade(Save(), overdue->InstanceId, Now + 5000));
    EXPECT_EQ(hurried->Level + overdue->Level, 4);
}

TEST_F(MoleWorkshopTest, AnUpgradeToALevelThatIsGoneFreesItsBuilder) {
    const auto placement = PlaceUpgrading();
    // The table has no level 3, so the running upgrade now has no target. It ends without a new
    // level or a charge.
    placement->Level = 2;
    Save().Currency().SetFreeGem(50);
    EXPECT_FALSE(Workshop().ShortenUpgrade(Save(), placement->InstanceId, Now));
    EXPECT_TRUE(TestLog::TakeError("ShortenUpgrade"));
    EXPECT_EQ(placement->State, TileObjectState::Active);
    EXPECT_EQ(Save().Gem(), 50);
}

TEST_F(MoleWorkshopTest, BuildersAreEarnedUpToFive) {
    int changes = 0;
    const auto watch = Workshop().OnBuilderStateChanged.Watch([&] { ++changes; });
    EXPECT_EQ(MoleWorkshopLogic::GetBuilderShopIndex(Save().Town().MoleBuilderCount()), 30002);
    EXPECT_TRUE(GameLogic::Reward().EarnGameItem({GameItemType::MoleBuilder, 7}, GameItemSource::ShopPurchase));
    EXPECT_EQ(Save().Town().MoleBuilderCount(), 5);
    // The count goes from 2 to 5, so three of the seven builders are taken, with one notification
    // for each.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(MoleWorkshopLogic::GetBuilderShopIndex(5), 0);
}

TEST_F(MoleWorkshopTest, ObjectsScoreUntilTheyAreDemolished) {
    Save().PlacedTiles().clear();
    const auto upgrading = PlaceUpgrading(), fixed = PlaceTile(Fixed);
    PlaceTile(Floor);
    // The object under way counts with its present level's 3, the fixed one with 5, and the floor
    // is left out.
    EXPECT_EQ(Workshop().CalculateTileObjectScoreContribution(Save()), 3 + 5);
    EXPECT_FALSE(Workshop().Demolish(Save(), fixed->InstanceId));
    EXPECT_TRUE(Workshop().Demolish(Save(), upgrading->InstanceId));
    EXPECT_EQ(Workshop().CalculateTileObjectScoreContribution(Save()), 5);
}

}  // namespace
}  // namespace qm
