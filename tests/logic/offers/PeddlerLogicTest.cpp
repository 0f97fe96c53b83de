/*
 * Checks the peddler, whose hourly rounds are counted from the unlocking of region 1 and whose
 * stock is drawn from the round's key. The base fixture uses a tiny pool, so prices and limits can
 * be worked out by hand, while PeddlerStockTest leaves the pool table alone to test the draw
 * itself. Purchases, refreshes and resales take the save and, where rounds matter, an explicit
 * time, so tests move through rounds without changing the clock. Opening the region comes first,
 * since the peddler is locked until then.
 */
#include <gmock/gmock.h>
#include <set>

#include "logic/GameConstants.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

TableTexts PeddlerTables() {
    return {{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nPeddler,RegionUnlocked,1"},
            {"data_peddler_config", "Index,RefreshIntervalMinutes,RefreshGemCost\n0,60,3"},
            {"data_tile_object_level", "TileObjectId,Level,ResellPrice\n1027,1,8\n1028,1,0"}};
}

/// Few enough rows that every round sells them all. The season's experience cannot be granted: there is no pass.
TableTexts SmallStock() {
    TableTexts tables = PeddlerTables();
    tables["data_peddler_pool"] =
        "Index,PoolType,RewardType,RewardIndex,RewardAmount,Weight,PriceType,PriceAmount,PurchaseLimit\n"
        "1,TileObject,TileObject,1027,1,1,Coin,4,0\n2,TileObject,TileObject,1028,1,99,Coin,5,0\n"
        "3,TileObject,TileObject,1029,1,99,Coin,6,0\n4,Costume,CatSkin,1006,1,1,Coin,7,1\n"
        "5,Item,Paint,-1,1,1,Coin,1,2\n6,Item,SeasonExp,-1,1,1,Gem,4,1";
    return tables;
}

class PeddlerLogicTest : public RulesTest {
protected:
    // The 1000 coins are there to pay for region 1. The balance is set again afterwards, so the
    // tests start from 100 coins whatever the region cost.
    explicit PeddlerLogicTest(TableTexts tables = SmallStock()) : RulesTest(std::move(tables)) {
        Save().SetCoin(1000);
        GameLogic::RegionUnlock().TryUnlockRegion(Save(), 1);
        Save().SetCoin(100);
        Save().Currency().SetFreeGem(10);
    }

    PeddlerLogic& Peddler = GameLogic::Peddler();
    const DateTime Now = Clock::UtcNow();
};

TEST_F(PeddlerLogicTest, RoundsPassFromTheUnlockWithoutAWriteAndNeverBackwards) {
    const auto revision = Save().Revision();
    // A round includes its start and excludes its end: minute 59.99 is still round 1 and minute 60
    // is round 2. A clock set back a day stays at round 1 instead of going below it.
    EXPECT_EQ(Peddler.GetCurrentRound(Save(), Now.AddMinutes(59.99)).Key(), "r1");
    EXPECT_EQ(Peddler.GetCurrentRound(Save(), Now.AddMinutes(60)).Key(), "r2");
    EXPECT_EQ(Peddler.GetCurrentRound(Save(), Now.AddDays(-1)).Key(), "r1");
    EXPECT_THAT(Peddler.GetCurrentRound(Save(), Now.AddHours(3.5)),
                testing::FieldsAre(true, 4, Now.AddHours(3), Now.AddHours(4)));
    EXPECT_EQ(Save().Revision(), revision);

    // An unreadable issue time does not stop the peddler: it yields round 2 and logs the raw text.
    Save().Peddler().RotationIssuedAtUtc = "junk";
    EXPECT_EQ(Peddler.GetCurrentRound(Save(), Now).Key(), "r2");
    EXPECT_TRUE(TestLog::TakeError("raw='junk'"));
}

TEST_F(PeddlerLogicTest, ARefreshNeverSellsTheRoundThatIsAlreadyOnSale) {
    DateTime time = Now;
    // Refreshing restarts the hour and picks a round other than the current one. The stored number
    // ends at 5, which fits issuing 2, then 4 because 3 was on sale, then 5 while the hourly count
    // stood at 7.
    for (const double hoursLater : {0.5, 1.5, 3.5}) {
        time = time.AddHours(hoursLater);
        const int before = Peddler.GetCurrentRound(Save(), time).Seq;
        ASSERT_EQ(Peddler.TryRefreshRotation(Save(), time), PeddlerRefreshResult::Success);
        EXPECT_NE(Peddler.GetCurrentRound(Save(), time).Seq, before) << hoursLater;
        EXPECT_EQ(Peddler.GetCurrentRound(Save(), time).NextRefreshAtUtc, time.AddHours(1));
    }
    // Three refreshes at 3 gems leave 1 of the 10, too few for a fourth.
    EXPECT_EQ(Peddler.TryRefreshRotation(Save(), time), PeddlerRefreshResult::InsufficientGem);
    EXPECT_EQ(Save().Peddler().RotationRoundSeq, 5);
}

TEST_F(PeddlerLogicTest, LimitsLastOneRound) {
    // Product 5 has a limit of 2 per round, so the third try fails and the next hour allows it
    // again. Three sales at 1 coin leave 97.
    for (const bool isSold : {true, true, false}) EXPECT_EQ(Peddler.TryPurchaseItem(Save(), 5, Now), isSold);
    EXPECT_TRUE(Peddler.TryPurchaseItem(Save(), 5, Now.AddHours(1)));
    EXPECT_EQ(Peddler.GetItemPurchaseCount(Save(), 5, Now.AddHours(1)), 1);
    EXPECT_EQ(Save().Coin(), 97);
    EXPECT_EQ(Save().Currency().Paint(), 3);

    // Product 5 belongs to the Item pool, so buying it as a tile object is refused with an error.
    EXPECT_FALSE(Peddler.TryPurchaseTileObject(Save(), 5, Now));
    EXPECT_TRUE(TestLog::TakeError("poolIndex=5, poolType=TileObject"));
}

TEST_F(PeddlerLogicTest, ARefusedGrantGivesBackTheVeryGemsThatWerePaid) {
    Save().Currency().SetPaidGem(3);
    // The price of 4 takes 3 paid gems and 1 free one. When the experience cannot be granted, the
    // refund must restore that split, not merely the total, and the purchase must not count
    // towards the limit.
    EXPECT_FALSE(Peddler.TryPurchaseItem(Save(), 6, Now));
    EXPECT_EQ(Save().Currency().PaidGem(), 3);
    EXPECT_EQ(Save().Currency().FreeGem(), 10);
    EXPECT_EQ(Peddler.GetItemPurchaseCount(Save(), 6, Now), 0);
}

TEST_F(PeddlerLogicTest, TheTutorialGivesOneObjectAwayAndBuysItBackDearly) {
    EXPECT_EQ(Peddler.TryGetTutorialFreePoolEntry(Save(), Now)->Index, 1);
    // The first purchase is free, so 100 coins remain. Product 1 then sells at its normal price,
    // and the three purchases cost 4 + 5 + 6 = 15. A limit of 0 means no limit, or the second
    // purchase of product 1 would fail.
    EXPECT_TRUE(Peddler.TryPurchaseTileObject(Save(), 1, Now));
    EXPECT_EQ(Save().Coin(), 100);
    EXPECT_EQ(Peddler.GetCurrentRotation(Save(), Now)->TileObjectEntries.front()->Index, 1);
    for (const int poolIndex : {1, 2, 3}) EXPECT_TRUE(Peddler.TryPurchaseTileObject(Save(), poolIndex, Now));
    EXPECT_EQ(Save().Coin(), 85);

    const auto bag = PlaceTile(1027);
    // The first resale pays the tutorial's 20 instead of the table's 8. The same object cannot be
    // sold twice, and the next 1027 brings 8, making 28 in all.
    EXPECT_EQ(Peddler.TryResellImmediate(Save(), bag), 20);
    EXPECT_FALSE(Peddler.TryResellImmediate(Save(), bag));
    EXPECT_EQ(Peddler.TryResellImmediate(Save(), PlaceTile(1027)), 8);
    EXPECT_EQ(Save().Currency().PeddlerCoin(), 28);

    bag->State = TileObjectState::Upgrading;
    EXPECT_EQ(Peddler.GetResellBlockReason(*bag), PeddlerResellBlockReason::Upgrading);
    // A resale price of 0 in the table means that the object cannot be sold, not that it is sold
    // for nothing.
    EXPECT_EQ(Peddler.GetResellBlockReason(*PlaceTile(1028)), PeddlerResellBlockReason::PriceNotSet);
}

TEST_F(PeddlerLogicTest, OldResaleRegistrationsArePaidOnce) {
    using Registration = PeddlerResellRegistrationRecord;
    Save().Peddler().ResellRegistrations = {
        std::make_shared<Registration>(Registration{.RegistrationId = "a", .TileObjectId = 1027}),
        std::make_shared<Registration>(Registration{.RegistrationId = "b", .TileObjectId = 1028, .PriceOverride = 5})};
    // Registration "a" takes the table price of 8 and "b" its own override of 5, since 1028 has a
    // price of 0. A second claim finds nothing left to pay.
    EXPECT_EQ(PeddlerMigrationLogic::TryClaimLegacyRegistrations(Save()), 13);
    EXPECT_FALSE(PeddlerMigrationLogic::TryClaimLegacyRegistrations(Save()));
    EXPECT_EQ(Save().Currency().PeddlerCoin(), 13);
}

class PeddlerStockTest : public PeddlerLogicTest {
protected:
    PeddlerStockTest() : PeddlerLogicTest(PeddlerTables()) {}
};

TEST_F(PeddlerStockTest, EveryRoundHasAFullStockOfItsOwnWithNothingTwice) {
    std::set<std::vector<const PeddlerPoolData*>> stocks;
    for (int seq = 1; seq <= 200; ++seq) {
        const auto key = PeddlerRotationRound::KeyOf(seq);
        PeddlerRotation rotation = PeddlerRotation::Draw(key);
        // Drawing twice from one key must give the same stock, because a round is identified by
        // its key. The comparison comes before the tutorial override changes the drawn copy.
        ASSERT_EQ(rotation, PeddlerRotation::Draw(key));
        ASSERT_NE(rotation.ItemEntries.at(1)->PoolType, PeddlerPoolType::Costume);

        rotation.ApplyTutorialFreeItemOverride();
        auto stock = rotation.TileObjectEntries;
        ASSERT_EQ(stock.front()->RewardIndex, GameConstants::TutorialPeddlerFreeTileObjectId);
        stock.insert(stock.end(), {rotation.CostumeEntry, rotation.ItemEntries[0], rotation.ItemEntries[1]});
        std::set<std::pair<GameItemType, int>> rewards;
        for (const auto* entry : stock) rewards.emplace(entry->RewardType, entry->RewardIndex);
        // Three tile objects, one costume and two items make six different rewards, even after the
        // override has put the tutorial object in front.
        ASSERT_EQ(rewards.size(), 6u) << key;
        stocks.insert(stock);
    }
    // The override makes the first entry alike in all rounds, so the variety has to come from the
    // other slots; a few repeated stocks among 200 are tolerated.
    EXPECT_GT(stocks.size(), 190u);
}

}  // namespace
}  // namespace qm
