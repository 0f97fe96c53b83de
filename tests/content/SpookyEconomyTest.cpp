/*
 * Checks the candy economy of the event against the live game data: the simulation gives the
 * expected candy per knock, the shop table gives the prices, and the test holds 21 days of income
 * against them. The fixture loads the data, so both helpers may read the tables directly.
 */
#include <gtest/gtest.h>

#include "content/TableReferences.h"
#include "data/gamedata/AllRows.h"
#include "data/gamedata/GameDataContainer.h"
#include "events/spooky/SpookyCatTownSimulation.h"

namespace qm {
namespace {

using Data = GameDataContainer;
using SpookyEconomy = ContentTest;

/// Candy that the shop can take in one street, without the coins it sells without limit.
int ShopStock() {
    int stock = 0;
    for (const auto& [index, item] : Data::SpookyCatTownShopItemsByIndex()) {
        // An item at 30 candy with a limit of 5 adds 150; a limit of 0 or below adds nothing.
        if (item.PurchaseLimit > 0) stock += item.CostSeasonToken * item.PurchaseLimit;
    }
    return stock;
}

int CatPrice() {
    for (const auto& [index, item] : Data::SpookyCatTownShopItemsByIndex()) {
        if (item.RewardType == SpookyCatTownRewardType::Cat) return item.CostSeasonToken;
    }
    return 0;
}

TEST_F(SpookyEconomy, TwentyKnocksADayBuyTheShopAndTenBuyTheCatAndAFewPieces) {
    using namespace SpookyCatTownSimulation;
    const auto table = SpookyCatTownBalanceTable::TryCreateFromGameData();
    ASSERT_TRUE(table);
    const double knock = KnockExpectedValue(*table);
    const double withPasses = OptimalStrategyExpectedValue(*table, table->Config.MaxPassStreak);
    RecordProperty("CandyPerKnock", std::to_string(knock));
    RecordProperty("CandyPerKnockWithPasses", std::to_string(withPasses));
    EXPECT_NEAR(knock, 16, 1.5) << "candy a knock at the first house met";
    EXPECT_GE(withPasses, knock) << "passing is never worth less than knocking at once";

    const int days = 21;
    const int stock = ShopStock();
    EXPECT_NEAR(stock, 7150, 200);
    // With a stock of 7150, 420 knocks need at least 17.03 candy each; the next check, over 210
    // knocks, needs fewer than 34.05.
    EXPECT_GE(20 * days * withPasses, stock) << "20 knocks a day, passing well";
    EXPECT_LT(10 * days * withPasses, stock) << "10 knocks a day does not buy everything";
    EXPECT_GE(10 * days * knock, CatPrice() + 3 * 150) << "10 knocks a day buys the cat and a few pieces";
}

}  // namespace
}  // namespace qm
