/*
 * Binds a mission row, a shop item and a milestone to hand-made content and reads back their
 * texts, colours, visibility and clicks, with no event or window behind them. The fixture builds
 * the three cells once per test, and a test then binds the same cell several times. Each Bind
 * therefore has to overwrite what the one before it left, which the order of the cases puts to the
 * test.
 */
#include <gmock/gmock.h>

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "logic/GameConstants.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

/// A mission row, a shop item and a milestone of the seasonal windows, side by side on the root canvas.
class SeasonalCells : public WindowTest {
protected:
    SeasonalCells() {
        const auto column = Make(R"(<Column name="Cells" size="900 auto" spacing="40"/>)", UI().RootCanvas());
        Mission = Template::Load("UI/LiveOps/Seasonal/MissionCell")->Instantiate<SeasonalMissionCell>(column);
        Shop = Template::Load("UI/LiveOps/Seasonal/ShopCell")->Instantiate<SeasonalShopCell>(column);
        Milestone = Template::Load("UI/LiveOps/Seasonal/MilestoneCell")->Instantiate<SeasonalMilestoneCell>(column);
        Tick();
    }
    // Looks the path up without naming a cell, so it has to fit a single object among the three.
    // The object must exist, since the result is used unchecked.
    static bool Shows(std::string_view path) { return Named(path)->IsActive(); }
    // Searches inside the mission cell, so a button in a neighbouring cell cannot answer for it.
    bool MissionTakesTaps() const {
        return Mission->Object().Find("CellButton")->GetComponent<Button>()->IsInteractable();
    }

    Handle<SeasonalMissionCell> Mission;
    Handle<SeasonalShopCell> Shop;
    Handle<SeasonalMilestoneCell> Milestone;
};

TEST_F(SeasonalCells, AMissionRowClaimsFirstLeadsAwayWhileUnderwayAndRestsWhenDone) {
    std::vector<std::string> clicks;
    // Builds a callback that notes a word with the index, so record("go") called with 2 adds
    // "go2". The word is captured by value because the outer call has returned by the time the
    // callback runs; the list is captured by reference.
    const auto record = [&](const char* what) {
        return [&, what](int index) { clicks.push_back(fmt::format("{}{}", what, index)); };
    };
    // Current to Shortcut are bound to the row; Progress to Click are the expected result. An
    // empty Click stands for no callback at all.
    struct Case {
        int Current, Target;
        bool Claimable, Exhausted, Shortcut;
        const char* Progress;
        float Bar;
        bool TakesTaps;
        const char* Click;
    };
    // A target of 0 reads "0/0" with an empty bar and does not claim by itself, as claiming
    // depends on the flag passed in. An amount of -2 is shown as 0. The last row is exhausted for
    // the day, which overrules its shortcut.
    for (const Case& c : std::initializer_list<Case>{
             {5, 0, false, false, true, "0/0", 0, true, "go"},
             {3, 3, true, false, true, "3/3", 1, true, "claim"},
             {-2, 4, false, false, false, "0/4", 0, false, ""},
             {1, 1, false, true, true, "1/1", 1, false, ""},
         }) {
        // Without this the clicks of earlier cases would still be in the list that is compared
        // below.
        clicks.clear();
        Mission->Bind({.MissionIndex = 2,
                       .Title = "Clear levels",
                       .CurrentAmount = c.Current,
                       .TargetAmount = c.Target,
                       .RewardAmount = 3,
                       .IsClaimableNow = c.Claimable,
                       .IsDailyExhausted = c.Exhausted,
                       .IsShortcutInteractable = c.Shortcut},
                      record("claim"), record("go"));
        EXPECT_EQ(TextOf("ProgressText"), c.Progress);
        EXPECT_FLOAT_EQ(Get<Slider>("ProgressBar")->Value(), c.Bar);
        EXPECT_EQ(MissionTakesTaps(), c.TakesTaps) << c.Progress;
        EXPECT_EQ(Shows("CompletedObject"), c.Exhausted);
        EXPECT_EQ(Shows("RewardGroup"), !c.Exhausted);
        EXPECT_EQ(Shows("ClaimableObject"), c.Claimable);
        // Called past the button, so a resting row has to swallow the click itself.
        Mission->HandleCellClicked();
        EXPECT_EQ(clicks, std::string(c.Click).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{fmt::format("{}2", c.Click)});
    }
}

TEST_F(SeasonalCells, AShopItemShowsItsPriceItsLimitAndWhyItIsLocked) {
    SeasonalShopCell::Content item{.ShopItemIndex = 9,
                                   .ItemName = "Sandy patch",
                                   .RewardAmount = 1,
                                   .Cost = 75,
                                   .CostDisplayText = "75",
                                   .PurchaseLimit = 4,
                                   .PurchaseCount = 1,
                                   .IsClickable = true,
                                   .IsAffordable = true,
                                   .LockedLabel = "Needs the package"};
    int bought = 0;
    Shop->Bind(item, [&](int index) { bought = index; });
    const auto cost = Get<Label>("CostText");
    // A copy of the colour, kept to check that the price returns to it after having been shown as
    // too high.
    const Color affordable = cost->Color();
    EXPECT_EQ(TextOf("NameText"), "Sandy patch");
    EXPECT_EQ(TextOf("CostText"), "75");
    // The limit of 4 less the 1 already bought.
    EXPECT_EQ(TextOf("RemainingText"), "3 left");
    Shop->HandleBuyClicked();
    EXPECT_EQ(bought, 9);

    item.IsAffordable = false;
    item.RewardAmount = 2;
    // A cell may be bound without a callback as long as nobody buys from it.
    Shop->Bind(item, nullptr);
    EXPECT_EQ(cost->Color(), GameConstants::InsufficientCostColor);
    // The amount joins the name from 2 upwards; the single item above showed its bare name.
    EXPECT_EQ(TextOf("NameText"), "Sandy patch x2");
    // Free, the price says so.
    item.Cost = 0;
    item.IsAffordable = true;
    Shop->Bind(item, nullptr);
    EXPECT_EQ(TextOf("CostText"), "Free");
    EXPECT_EQ(cost->Color(), affordable);

    // The counts alone are not relied on: the sold-out and clickable flags are set along with
    // them, as the cell takes them from its content.
    item.PurchaseCount = 4;
    item.IsClickable = false;
    item.IsSoldOut = true;
    Shop->Bind(item, nullptr);
    EXPECT_FALSE(Shows("CostText"));
    EXPECT_EQ(TextOf("RemainingText"), "Sold out");
    EXPECT_TRUE(Shows("SoldOutObject"));
    EXPECT_FALSE(Get<Button>("BuyButton")->IsInteractable());

    // Assigns a whole new content, so fields not named here return to their defaults and nothing
    // of the sold-out item lingers.
    item = {.ShopItemIndex = 3,
            .ItemName = "Hat",
            .RewardAmount = 1,
            .Cost = 10,
            .IsClickable = true,
            .IsAffordable = true,
            .IsUnlocked = false,
            .LockedLabel = "Needs the package"};
    Shop->Bind(item, nullptr);
    EXPECT_EQ(TextOf("RemainingText"), "Needs the package");
    EXPECT_EQ(Get<Label>("RemainingText")->Color(), GameConstants::InsufficientCostColor);
    EXPECT_FLOAT_EQ(Get<Label>("NameText")->Color().A, SeasonalShopCell::LockedContentAlpha);
    // Locked, the item still takes taps, so that a window can open a preview of it.
    EXPECT_TRUE(Get<Button>("BuyButton")->IsInteractable());
}

TEST_F(SeasonalCells, AMilestoneShowsAnAmountFromTwoAndPopsBackToItsSizeAtANewCycle) {
    // An amount of 1 stays hidden; the same milestone bound with 2 shows it.
    Milestone->Bind(30, nullptr, 1, true, GameItem{GameItemType::Coin, 1});
    EXPECT_EQ(TextOf("ThresholdText"), "30");
    EXPECT_EQ(TextOf("AmountText"), "");
    EXPECT_TRUE(Shows("ClaimedObject"));
    Milestone->Bind(30, nullptr, 2, true, std::nullopt);
    EXPECT_EQ(TextOf("AmountText"), "2");

    // A pop that cannot punch only clears the check.
    Milestone->PlayResetPop(1, 0.35f);
    EXPECT_FALSE(Shows("ClaimedObject"));
    // Taken while the cell is at rest, as the size that both pops must lead back to.
    const Vec3 size = Milestone->Object().LocalScale();
    Milestone->PlayResetPop(1.2f, 0.35f);
    RunFor(0.1f);
    EXPECT_NE(Milestone->Object().LocalScale(), size);
    // A second pop starts from the base size, and the cell ends at it.
    Milestone->PlayResetPop(1.2f, 0.35f);
    // Longer than the pop's 0.35 seconds. The second pop began with the cell already scaled, so
    // taking that scale as its base would leave the cell at a wrong size here.
    RunFor(0.5f);
    EXPECT_EQ(Milestone->Object().LocalScale(), size);
}

}  // namespace
}  // namespace qm
