/*
 * Checks the shop from its product table through to what reaches the save: shelf order, purchase
 * limits, prices, tab scrolling, the peddler's wares and the preview windows. The fixtures differ
 * mainly in the tables they hand to `WindowTest`, which replace single game tables while a test
 * runs. Money and progress are written to the save before the step that reads them, and bought
 * goods are counted as pending rewards.
 */
#include <gtest/gtest.h>

#include "data/gamedata/rows/PeddlerData.h"
#include "engine/canvas/controls/ScrollView.h"
#include "logic/GameLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "support/WindowTest.h"
#include "ui/windows/shop/ShopCell.h"
#include "ui/windows/shop/ShopWindow.h"
#include "ui/windows/shop/preview/PreviewWindow.h"
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

namespace qm {
namespace {

// Each row serves a case. Product 1 costs 4 coins and sells once, product 2 has a store SKU with a
// coin price of 0, and product 3 costs 5 peddler coins. Products 2 and 3 share a sort order.
constexpr const char* Products =
    "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex,PurchaseLimit,"
    "HideOnSoldOut,PrefabPath\n"
    "1,TileObject,20,,Coin,4,TileObject,1,1001,1,true,UI/Shop/ShopCell\n"
    "2,TileObject,10,store.item,Coin,0,TileObject,1,1002,,,UI/Shop/ShopCell\n"
    "3,TileObject,10,,PeddlerCoin,5,TileObject,1,1003,,,UI/Shop/ShopCell\n";

class Shop : public WindowTest {
protected:
    // Ten coins cover product 1 twice over, so a refused second purchase is due to its limit and
    // not to an empty purse.
    Shop() : WindowTest({{"data_shop", Products}}) {
        Save().Currency().SetCoin(10);
        Open(WindowIds::Shop);
    }

    // Goes straight to the cell without a tap, so the rules for presses play no part in the
    // result.
    static bool Buy(std::string_view cell) { return Get<ShopCell>(cell)->TryExecutePurchase(); }
    // Purchases land in the pending rewards first, so these are counted and not the items owned.
    static size_t BoughtCount() { return PendingRewardProcessor::GetPendingByType(GameItemType::TileObject).size(); }
};

// Products 2 and 3 tie at 10 and keep their table order; product 1 has 20 and comes last although
// it is the table's first row.
TEST_F(Shop, ListsBySortOrderAndThenByTable) {
    std::vector<std::string> names;
    for (const auto& cell : Named("FacilityShelf")->Children()) names.push_back(cell->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Product2", "Product3", "Product1"}));
}

TEST_F(Shop, ALimitedProductIsSoldOnceAndThenGoes) {
    EXPECT_TRUE(Buy("Product1"));
    EXPECT_FALSE(Named("Product1")->IsActive());
    // The hidden cell can still be asked to buy. It refuses, so only one price is taken: 10 - 4 =
    // 6.
    EXPECT_FALSE(Buy("Product1"));
    EXPECT_EQ(Save().Coin(), 6);
    EXPECT_EQ(BoughtCount(), 1u);
}

TEST_F(Shop, HandsNothingOutWithoutItsOwnPrice) {
    // A price of 0 beside a store SKU must not read as free, and the ten coins do not stand in for
    // the peddler coins of product 3.
    EXPECT_FALSE(Buy("Product2"));
    EXPECT_FALSE(Buy("Product3"));
    EXPECT_EQ(BoughtCount(), 0u);

    // Exactly the price is enough. It is taken from its own currency, down to 0, and leaves the
    // other alone.
    Save().Currency().SetPeddlerCoin(5);
    EXPECT_TRUE(Buy("Product3"));
    EXPECT_EQ(Save().Currency().PeddlerCoin(), 0);
    EXPECT_EQ(Save().Coin(), 10);
}

// Sold out, a product goes, and the one after it slides into its place on the shelf: a tap there at once, meant for
// what was there, opens nothing, and one a quarter second later opens what now stands there.
class SoldOutShop : public WindowTest {
protected:
    SoldOutShop()
        : WindowTest({{"data_shop",
                       "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex,"
                       "PurchaseLimit,HideOnSoldOut,PrefabPath\n"
                       "1,TileObject,10,,Coin,4,TileObject,1,1001,1,true,UI/Shop/ShopCell\n"
                       "2,TileObject,20,,Coin,4,TileObject,1,1002,,,UI/Shop/ShopCell\n"}}) {
        Save().Currency().SetCoin(10);
        Open(WindowIds::Shop);
    }
};

TEST_F(SoldOutShop, WhatSlidesIntoASoldOutProductsPlaceWaitsAQuarterSecond) {
    // Taken before the purchase, because product 1 gives up this place afterwards.
    const Vec2 place = CenterOf("Product1");
    ASSERT_TRUE(Get<ShopCell>("Product1")->TryExecutePurchase());
    Tick();
    ASSERT_FALSE(Named("Product1")->IsActive());
    // If the shelf had not closed up, the refusal below would only show that nothing stands there.
    ASSERT_TRUE(BoundsOf("Product2").Contains(place));
    EXPECT_FALSE(PressRule::WouldTakeAt(place));
    PressNow(place);
    Release();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Shop);

    RunFor(PressRule::StandSeconds);
    EXPECT_TRUE(PressRule::WouldTakeAt(place));
}

// Replaces only the unlock table, so that costumes are open from the start.
class FullShop : public WindowTest {
protected:
    FullShop()
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nCatSkin,Always,0\n"}}) {}

    // Looks at the text's own flag, whatever its parents are doing.
    static bool IsLit(const std::string& tab) { return Named(tab + "TabButton/SelectedText")->IsActiveSelf(); }
};

TEST_F(FullShop, OnlyTheFirstCostumeRequestGlides) {
    for (const bool glides : {true, false}) {
        // The request is left before the window exists, and the opening shop picks it up.
        ShopWindow::PrepareCatSkinOverlayOpen(CatSkinSlotType::Face, 1002);
        const auto shop = Open<ShopWindow>(WindowIds::Shop);
        // Taken in the moment of opening. On the first pass the header then still rises by more
        // than a unit, while on the second it is in its place at once. Both passes end with it 50
        // below the list's top edge.
        const float arrival = CenterOf("FaceHeader").y;
        RunFor(0.5f);
        EXPECT_EQ(CenterOf("FaceHeader").y > arrival + 1, glides);
        EXPECT_NEAR(CenterOf("FaceHeader").y, BoundsOf("List").Max.y - 50, 1);
        EXPECT_TRUE(IsLit("CatSkin"));
        EXPECT_EQ(shop->CatSkinPreviewTargetCatId(), 1002);

        // Scrolling to the top lights the first tab, which shows that the tabs follow the scroll
        // position and not just the request. It also leaves the costume shelf before the next
        // pass.
        Get<ScrollView>("List")->SetVerticalNormalizedPosition(1);
        Tick(2);
        EXPECT_TRUE(IsLit("Facility"));
        Await(UI().Pop());
    }
}

TEST_F(FullShop, TheFirstCostumesLessonShowsItsShelfAndNothingOfTheHatsAbove) {
    // With the first nine tutorials done, the costume lesson is the active one; the assertion
    // guards that premise.
    Save().Progress().SetCompletedTutorialIndices({1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(GameLogic::TutorialProgress().IsBuyCostumeTutorialActive());
    Open(WindowIds::Shop);
    RunFor(1);
    const Rect list = BoundsOf("List");
    const Rect gift = BoundsOf("Product52000");
    // Both corners are inside, so the product to be tapped is not cut off by the list's edge.
    EXPECT_TRUE(list.Contains(gift.Min) && list.Contains(gift.Max));
    EXPECT_LE(BoundsOf("FaceHeader").Max.y, list.Max.y);

    for (const auto& cell : Named("HeadShelf")->Children()) {
        // A cell is out of sight when its lower edge is at or over the list's upper edge. Inactive
        // cells draw nothing and are passed over.
        if (cell->IsActiveSelf()) EXPECT_GE(UIRect::Of(*cell)->ScreenBounds().Min.y, list.Max.y) << cell->Name();
    }
}

/// The peddler's stall, while costumes can or cannot be worn.
class PeddlerStall : public WindowTest, public testing::WithParamInterface<bool> {
protected:
    // The parameter decides whether costumes are unlocked; the peddler is open in both runs.
    PeddlerStall()
        : WindowTest({{"data_feature_unlock", GetParam() ? "UnlockFeature,ConditionType,ConditionValue\n"
                                                           "Peddler,Always,0\nCatSkin,Always,0\n"
                                                         : "UnlockFeature,ConditionType,ConditionValue\n"
                                                           "Peddler,Always,0\n"}}) {}
};

TEST_P(PeddlerStall, SellsCostumesOnlyOnceTheyCanBeWorn) {
    Open(WindowIds::Shop);
    // Drawn from the save and the server time, so the expectation is worked out from the rotation
    // and not from the cells.
    const auto rotation = GameLogic::Peddler().GetCurrentRotation(Save(), ServerTimeProvider::UtcNow());
    ASSERT_TRUE(rotation);
    std::vector<const PeddlerPoolData*> drawn(rotation->TileObjectEntries);
    drawn.push_back(rotation->CostumeEntry);
    std::ranges::copy(rotation->ItemEntries, std::back_inserter(drawn));
    // A slot of the rotation can be empty, and counting by `PoolType` would read through the null
    // pointer.
    std::erase(drawn, nullptr);
    const auto costumes = std::ranges::count(drawn, PeddlerPoolType::Costume, &PeddlerPoolData::PoolType);
    // With no costume in the draw, both runs would expect the same number and prove nothing.
    ASSERT_GT(costumes, 0);

    const auto wares = std::ranges::count_if(Named("CoinCellContainer")->Children(),
                                             [](const auto& cell) { return cell->Name().starts_with("Ware"); });
    // If six entries were drawn and two were costumes, the stall would show six wares with
    // costumes unlocked and four without.
    EXPECT_EQ(wares, std::ssize(drawn) - (GetParam() ? 0 : costumes));
}

INSTANTIATE_TEST_SUITE_P(, PeddlerStall, testing::Bool());

class Previews : public WindowTest {
protected:
    // Two copies of one scene would share a name, so counting by name finds a scene loaded twice.
    static auto CopiesOf(std::string_view name) {
        return std::ranges::count(Scenes::All(), name, [](const auto& scene) { return scene->Name(); });
    }
};

TEST_F(Previews, ALoadThatOutlivesItsWindowIsSharedOrUndone) {
    const auto item = Open<PreviewWindow>(WindowIds::Preview);
    const auto theme = Open<TileObjectThemePreviewWindow>(WindowIds::TileObjectThemePreview);
    // Each window is hidden while the scene that `setUp` asked for is still loading. Left hidden,
    // it must end with no copy; shown and set up again, the two requests must end in one. The
    // closing `Show` puts the window back for the next round.
    const auto check = [&](UIWindow& window, std::string_view scene, auto setUp) {
        for (const bool reopens : {false, true}) {
            setUp();
            window.Hide(false);
            if (reopens) {
                window.Show(false);
                setUp();
            }
            Tick(4);
            EXPECT_EQ(CopiesOf(scene), reopens ? 1 : 0) << scene;
            window.Show(false);
        }
    };
    check(*theme, "TileObjectThemePreview", [&] { theme->Setup(1, TileObjectThemePreviewWindow::Mode::Showcase, 1); });
    check(*item, "Preview", [&] { item->SetupJustPreview({GameItemType::TileObject, 1, 1000}, true, nullptr, 0); });
}

TEST_F(Previews, ItemsOfManyKindsAreDrawnAndDescribed) {
    const auto window = Open<PreviewWindow>(WindowIds::Preview);
    using enum GameItemType;
    // Kinds without an index are given by type alone; the others need a row of their table to
    // describe.
    for (const GameItem item : {GameItem{Coin},
                                {Gem},
                                {PeddlerCoin},
                                {AdSkipTicket},
                                {Paint},
                                {CatPlayAction, 1, 1002},
                                {Feed, 1, 2001},
                                {Buff, 1, 1004},
                                {CatSkin, 1, 4001},
                                {Cat, 1, 1000}}) {
        window->SetupJustPreview(item, true, nullptr, 0);
        // Gives the preview a few frames before its text is read.
        Tick(3);
        EXPECT_NE(TextOf("DescriptionText"), "") << EnumName(item.Type);
    }
}

}  // namespace
}  // namespace qm
