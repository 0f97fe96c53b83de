/*
 * Checks the weighted and gacha selectors, the container pool and the shuffled sequence. Random
 * generators get a fixed seed, so that statistical expectations give the same result on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/utils/GachaSelector.h"
#include "framework/utils/ObjectPool.h"
#include "framework/utils/Sequences.h"

namespace qm {
namespace {

using Selector = WeightedRandomSelector<std::string>;

TEST(WeightedRandomSelector, PicksInProportion) {
    auto selector = Selector::CreateWithWeights(std::make_shared<Random>(1));
    EXPECT_FALSE(selector.TrySelect());
    selector.AddItem("rare", 1);
    selector.AddItem("gone", 50);
    selector.AddItem("common", 3);
    EXPECT_THROW(selector.AddItem("rare", 2), ArgumentError);
    EXPECT_TRUE(selector.RemoveItem("gone"));

    int rare = 0;
    for (int i = 0; i < 8000; ++i) rare += selector.Select() == "rare";
    // Removing "gone" must take its 50 out of the total too: 1 / (1 + 3) of 8000 is 2000, whereas
    // a leftover 50 would give about 148. The margin of 120 is roughly three standard deviations.
    EXPECT_NEAR(rare, 2000, 120);
    EXPECT_EQ(selector.GetProbability("common"), 75);
}

TEST(WeightedRandomSelector, ProbabilitiesMustAddUpWithinTheTolerance) {
    auto selector = Selector::CreateWithProbabilities(4);
    selector.AddItem("a", 9998);
    // Sums from 9999 to 10001 are accepted. Too small a sum shows only on selecting, since more
    // items may follow.
    EXPECT_THROW(selector.Select(), InvalidOperationError);
    selector.AddItem("b", 1);
    EXPECT_TRUE(selector.TrySelect());
    // 9999 + 3 = 10002 is too much and refused on adding. The sum stays at 9999, so the same name
    // fits with 2.
    EXPECT_THROW(selector.AddItem("c", 3), InvalidOperationError);
    selector.AddItem("c", 2);
    EXPECT_TRUE(selector.TrySelect());
}

TEST(GachaSelector, PityAndGuaranteeBothYieldARareItem) {
    const auto table = std::make_shared<Selector>(Selector::CreateWithWeights(std::make_shared<Random>(1)));
    table->AddItem("plain", 1'000'000'000);
    table->AddItem("gold", 1);
    GachaSelector<std::string> gacha(table, 3);
    gacha.IsRareItem = [](const std::string& item) { return item == "gold"; };
    gacha.GetGuaranteedRareItem = [] { return "pity"; };

    // Gold is practically never drawn. The third draw reaches the pity limit of 3, and "pity"
    // restarts the count. IsRareItem does not accept "pity", so the guarantee still has to turn
    // the fifth draw into gold.
    EXPECT_EQ(gacha.MultiDrawWithGuarantee(5, gacha.IsRareItem),
              (std::vector<std::string>{"plain", "plain", "pity", "plain", "gold"}));
    EXPECT_EQ(gacha.PullsSinceLastRare(), 0);
    EXPECT_EQ(gacha.GetRecentHistory(1).at(0).Item, "gold");
    EXPECT_EQ(gacha.GetRecentHistory(100).size(), 5u);
    EXPECT_EQ(std::get<int>(gacha.GetStatistics().At("PityTriggeredCount")), 1);
}

TEST(ObjectPool, HandsBackEmptiedContainersOldestFirstUpToItsCapacity) {
    ListPool<int> pool(2);
    for (const std::size_t size : {10, 20, 30}) pool.Reclaim(std::make_unique<std::vector<int>>(size));
    for (const std::size_t capacity : {10, 20, 0}) {
        // The pool holds two lists, so the one of 30 is dropped and the third Get makes a new one
        // with capacity 0. It also shows that a list going out of scope does not return by itself.
        const auto list = pool.Get();
        EXPECT_TRUE(list->empty());
        EXPECT_EQ(list->capacity(), capacity);
    }
}

TEST(Sequences, EachWalkOfAShuffleHasItsOwnOrder) {
    const std::string letters = "abc";
    Random random(1);
    const Shuffled shuffled(letters, random);
    std::set<std::string> orders;
    for (int i = 0; i < 100; ++i) {
        std::string order;
        LinqExtension::ForEach(shuffled, [&](char letter) { order += letter; });
        // Stored before sorting, which destroys the order. The sorted copy then proves that no
        // letter was lost or doubled.
        orders.insert(order);
        LinqExtension::Sort(order);
        EXPECT_EQ(order, letters);
    }
    // Three letters have 3! = 6 orders, and a hundred walks must meet them all.
    EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
}  // namespace qm
