/*
 * Runs the promotion windows against the real promotion logic and checks what a claim adds to the
 * save and which windows stay open. The starter pack and the opening gift are opened through their
 * own OpenAsync, followed by Settle before the window is used. The entry test builds its cell
 * straight from a template and refreshes it by hand. All of them rely on the feature table that
 * the fixture passes to its base.
 */
#include <gmock/gmock.h>

#include "data/gamedata/rows/ShopProductData.h"
#include "engine/canvas/Image.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "support/WindowTest.h"
#include "ui/cells/GameItemCell.h"
#include "ui/windows/promotions/GlobalOpenGiftWindow.h"
#include "ui/windows/promotions/IapPackageCardCell.h"
#include "ui/windows/promotions/PromotionEntryCell.h"
#include "ui/windows/promotions/PromotionWindows.h"

namespace qm {
namespace {

class Promotions : public WindowTest {
protected:
    // The starter and opening-gift promotions are open from the start, while the level promotion
    // waits for level 50.
    Promotions()
        : WindowTest({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nStarterPromotion,Always,0\n"
                       "GlobalOpenGiftPromotion,Always,0\nLevelPromotion,LevelReached,50\n"}}) {
        // Starting from zero, the 10 coins seen after a claim are the pack's own.
        Save().Currency().SetCoin(0);
    }

    Handle<UIWindow> OpenStarter() {
        // The handle is empty when there is nothing to offer, which a test reads as a refusal to
        // open.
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
    // With the offer used up no window opens, and the coins stay at 10.
    EXPECT_FALSE(OpenStarter());
    EXPECT_EQ(Save().Coin(), 10);
}

TEST_F(Promotions, AClaimWithAPreviewOnTopClosesThePackAndLeavesThePreview) {
    ASSERT_TRUE(OpenStarter());
    Get<IapPackageCardCell>("Card")->RewardCells().front()->GetComponent<Button>()->OnClick.Raise();
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    // The preview covers the card, so the event is raised on the button instead of sending a tap
    // through the screen.
    Get<Button>("Card/PurchaseButton")->OnClick.Raise();
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    // The claim has to remove its own window from under the preview; popping the top one would
    // close the wrong window.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::StarterPromotion));
    EXPECT_EQ(Save().Coin(), 10);
}

TEST_F(Promotions, TheOpeningGiftShowsTheNicknameAsTypedAndBringsTheCatIn) {
    Save().Profile().SetNickname("<b>Mabel</b>");
    ASSERT_TRUE(Await(GlobalOpenGiftWindow::OpenAsync()));
    Settle();
    EXPECT_EQ(TextOf("NicknameFrame/Nickname"), "<b>Mabel</b>");
    EXPECT_FALSE(Get<Label>("NicknameFrame/Nickname")->IsRichText());

    // Closing without claiming keeps the gift on offer, so it can be opened again below.
    Click("GlobalOpenGiftWindow/CloseButton");
    EXPECT_TRUE(GameLogic::Promotion().IsGlobalOpenGiftVisible(Save()));

    ASSERT_TRUE(Await(GlobalOpenGiftWindow::OpenAsync()));
    Settle();
    Click("ClaimButton");
    EXPECT_FALSE(GameLogic::Promotion().IsGlobalOpenGiftVisible(Save()));
    // The cat is not looked for among the saved cats: the claim leaves it as a pending reward.
    const auto cats = PendingRewardProcessor::GetPendingByType(GameItemType::Cat);
    ASSERT_EQ(cats.size(), 1u);
    EXPECT_EQ(cats.front()->Index, 1057);
}

TEST_F(Promotions, AnEntryLooksAgainOnlyTwiceASecond) {
    // The red dot nodes are set up before the entry that is initialised below.
    PromotionRedDotService::InitializeRuntimeNodes();
    const auto entry =
        Template::Load("UI/Promotion/PromotionEntry")->Instantiate<PromotionEntryCell>(UI().RootCanvas());
    entry->OnInitialize();
    Tick();
    ASSERT_TRUE(entry->Object().IsActiveSelf());
    const auto icon = Get<Image>("IconImage")->Sprite();
    EXPECT_TRUE(icon);

    // The claim goes through the logic alone, so nothing tells the entry about it.
    ASSERT_TRUE(GameLogic::Promotion().TryClaimFreeSlot(Save(), 33000));
    // This refresh falls inside the interval and changes nothing, so the entry still shows. Once
    // the interval has passed, the next one sees the claim and hides it.
    entry->Refresh();
    EXPECT_TRUE(entry->Object().IsActiveSelf());
    RunFor(PromotionEntryCell::RefreshIntervalSeconds);
    entry->Refresh();
    EXPECT_FALSE(entry->Object().IsActiveSelf());
}

}  // namespace
}  // namespace qm
