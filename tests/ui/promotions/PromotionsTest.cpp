#include <gmock/gmock.h>

#include "data/gamedata/rows/ShopProductData.h"
#include "logic/GameLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/offers/PromotionLogic.h"
#include "support/WindowTest.h"
#include "ui/cells/GameItemCell.h"
#include "ui/windows/promotions/GlobalOpenGiftWindow.h"
#include "ui/windows/promotions/IapPackageCardCell.h"
#include "ui/windows/promotions/PromotionWindows.h"

namespace qm {
namespace {

class Promotions : public WindowTest {
protected:
    Promotions()
        : WindowTest({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nStarterPromotion,Always,0\n"
                       "GlobalOpenGiftPromotion,Always,0\nLevelPromotion,LevelReached,50\n"}}) {
        Save().Currency().SetCoin(0);
    }

    Handle<UIWindow> OpenStarter() {
        const auto window = Await(StarterPromotionWindow::OpenAsync());
        Settle();
        return window;
    }
};

TEST_F(Promotions, TheStarterPackIsClaimedOnceFromItsCardAndThenOffersNothing) {
    ASSERT_TRUE(OpenStarter());
    EXPECT_EQ(TextOf("Card/TitleText"), "Welcome basket");
    EXPECT_EQ(TextOf("Card/PriceText"), "Free");
    EXPECT_EQ(Named("Card/RewardListContainer")->ChildCount(), 4) << "the template and three rewards";

    Click("Card/PurchaseButton");
    EXPECT_EQ(Save().Coin(), 10);
    EXPECT_EQ(Save().Gem(), 6);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::StarterPromotion);
    EXPECT_FALSE(GameLogic::Promotion().HasPendingStarterFreeOffer(Save()));
    EXPECT_FALSE(OpenStarter());
    EXPECT_EQ(Save().Coin(), 10);
}

TEST_F(Promotions, AClaimWithAPreviewOnTopClosesThePackAndLeavesThePreview) {
    ASSERT_TRUE(OpenStarter());
    Get<IapPackageCardCell>("Card")->RewardCells().front()->GetComponent<Button>()->OnClick.Raise();
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    Get<Button>("Card/PurchaseButton")->OnClick.Raise();
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::StarterPromotion));
    EXPECT_EQ(Save().Coin(), 10);
}

TEST_F(Promotions, TheOpeningGiftShowsTheNicknameAsTypedAndBringsTheCatIn) {
    Save().Profile().SetNickname("<b>Mabel</b>");
    ASSERT_TRUE(Await(GlobalOpenGiftWindow::OpenAsync()));
    Settle();
    EXPECT_EQ(TextOf("NicknameFrame/Nickname"), "<b>Mabel</b>");
    EXPECT_FALSE(Get<Label>("NicknameFrame/Nickname")->IsRichText());

    Click("GlobalOpenGiftWindow/CloseButton");
    EXPECT_TRUE(GameLogic::Promotion().IsGlobalOpenGiftVisible(Save()));

    ASSERT_TRUE(Await(GlobalOpenGiftWindow::OpenAsync()));
    Settle();
    Click("ClaimButton");
    EXPECT_FALSE(GameLogic::Promotion().IsGlobalOpenGiftVisible(Save()));
    const auto cats = PendingRewardProcessor::GetPendingByType(GameItemType::Cat);
    ASSERT_EQ(cats.size(), 1u);
    EXPECT_EQ(cats.front()->Index, 1057);
}

}  // namespace
}  // namespace qm
