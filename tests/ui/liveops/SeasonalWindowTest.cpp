#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/seasonal/windows/SeasonalEventCells.h"
#include "events/seasonal/windows/SeasonalEventWindow.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {
namespace {

using Tab = SeasonalEventTab;

/// The third slot open on a day of a seasonal event, over the main screen; the feeding station and the workshop are
/// still closed for construction.
class SeasonalWindow : public WindowTest {
protected:
    // The tables have to reach the base class before anything else is set up, so a derived fixture
    // passes its own through here instead of adding them later.
    explicit SeasonalWindow(std::string_view utcNow = "2026-06-10T12:00:00Z", TableTexts tables = {})
        : WindowTest(WithSlotOpen(std::move(tables))) {
        Clock::SetUtcNow(*DateTime::TryParseUtc(utcNow));
        AddWindow(WindowIds::Main);
        AddWindow("LiveOpsEventGuideWindow_5");
        Open(WindowIds::Main);
    }

    // Static because it runs while the base class is being initialised, before this fixture's
    // members exist. A level of 100000 keeps the feeding station and the workshop out of reach.
    static TableTexts WithSlotOpen(TableTexts tables) {
        tables.emplace("data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot3,Always,0\nSeasonPass,Always,0\n"
                       "Feeding,LevelReached,100000\nMoleWorkshop,LevelReached,100000\n");
        return tables;
    }

    // The guide's key is used up before the window opens, so this counts as a later visit. The
    // result is dropped because a test may open the window twice, and the key is then already
    // used. Two frames pass before the caller looks.
    template <class Window>
    Handle<Window> OpenSeasonal(const char* windowId, int eventIndex, bool guideSeen = true) {
        if (guideSeen) (void)FirstEntryGuide::TryConsume(fmt::format("HasShownLiveOpsEventGuide_{}", eventIndex));
        const auto window = Open<Window>(windowId);
        Tick(2);
        return window;
    }
    Handle<LiveOpsEventWindow_5> OpenPinball(bool guideSeen = true) {
        return OpenSeasonal<LiveOpsEventWindow_5>(WindowIds::LiveOpsEvent5, Pinball.EventIndex, guideSeen);
    }
    // A missing object counts as not shown, so a negative check also passes on a misspelt name.
    // Where that matters, check Named first.
    static bool Shows(std::string_view path) {
        const auto object = Named(path);
        return object && object->IsActive();
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    SummerPinballEventLogic& Pinball = GameLogic::SummerPinball();
    SpookyCatTownEventLogic& Spooky = GameLogic::SpookyCatTown();
};

// Opens the window three times with one condition changed each time: guide unseen gives the game,
// guide seen with no token and a mission due gives the missions, and a single token gives the game
// again.
TEST_F(SeasonalWindow, OpensOnTheGameUntilTheGuideIsSeenThenOnMissionsWhileTokensAreOutAndOneIsDue) {
    // The day's login is due at once.
    auto window = OpenPinball(false);
    EXPECT_EQ(window->CurrentTab(), Tab::Game);
    window->HandleCloseClicked();
    Settle();

    window = OpenPinball();
    EXPECT_EQ(window->CurrentTab(), Tab::Mission);
    EXPECT_TRUE(Shows("MissionPanel") && !Shows("GamePanel") && !Shows("ShopPanel"));
    EXPECT_TRUE(Shows("MissionTabRedDot") && Shows("MissionTabButton/Selected"));
    window->HandleCloseClicked();
    Settle();

    // One token is enough to play, so the game comes first although the login mission is still
    // unclaimed.
    Frame.AddToken(Pinball.EventIndex, 1);
    window = OpenPinball();
    EXPECT_EQ(window->CurrentTab(), Tab::Game);
    // The game's own counter shows the beach ball inline.
    EXPECT_THAT(window->BuildEventTokenBalanceText(1),
                testing::AllOf(testing::StartsWith("<sprite"), testing::EndsWith(" 1")));

    // The "+" buttons give the shop, where they and the pre-notice of the carry-over swap places.
    EXPECT_TRUE(Shows("EventTokenBuyButton") && !Shows("CarryoverPreNoticeRoot"));
    // A tap on the "+" only changes the tab within the same window; the "+" buttons come back when
    // the shop is left.
    Click("SeasonTokenBuyButton");
    EXPECT_EQ(window->CurrentTab(), Tab::Shop);
    EXPECT_TRUE(!Shows("EventTokenBuyButton") && !Shows("SeasonTokenBuyButton") && Shows("CarryoverPreNoticeRoot"));
    Click("GameTabButton");
    EXPECT_TRUE(Shows("SeasonTokenBuyButton") && Shows("GamePanel"));
}

TEST_F(SeasonalWindow, ClaimsAMissionByItsRowAndLeavesClosedFeaturesAlone) {
    auto window = OpenPinball();
    const auto cells = window->MissionCells();
    ASSERT_EQ(cells.size(), Pinball.GetMissions().size());
    const auto login = cells[0];
    EXPECT_EQ(login->MissionIndex(), 1);
    EXPECT_TRUE(login->IsClaimableNow());
    // A real tap at the row's centre on screen, so layout and hit testing are covered too, unlike
    // the direct handler calls further down.
    Tap(UIRect::ScreenCenterOf(login.Get()));
    Settle();
    EXPECT_EQ(Frame.GetTokenAmount(Pinball.EventIndex), 3);
    EXPECT_EQ(TextOf("EventTokenText"), "3");
    // The handle was taken before the claim, so these checks also show that the row was bound anew
    // in place and not replaced.
    EXPECT_FALSE(login->IsClaimableNow());
    EXPECT_TRUE(login->Object().Find("CompletedObject")->IsActive());
    EXPECT_FALSE(Shows("MissionTabRedDot"));

    // The feeding and upgrading rows wait for features that tell no level yet: no shortcut, and no toast.
    for (const auto& cell : cells) {
        const auto* mission = Pinball.FindMission(cell->MissionIndex());
        if (mission->MissionType == SummerPinballMissionType::FeedCat ||
            mission->MissionType == SummerPinballMissionType::UpgradeFacility) {
            // The click is sent even though the shortcut is off. The event's window staying on top
            // shows that neither a message nor another window came up.
            EXPECT_FALSE(cell->IsShortcutInteractable());
            cell->HandleCellClicked();
            Settle();
            EXPECT_EQ(UI().GetTopWindowId(), WindowIds::LiveOpsEvent5);
        }
    }
}

TEST_F(SeasonalWindow, ASeasonTokenChangeRebindsTheShopInPlaceAndThePreviewSells) {
    Frame.AddToken(Pinball.EventIndex, 1);
    auto window = OpenPinball();
    Click("ShopTabButton");
    // Copies the handles, so the list can be compared after the change; rebuilt cells would be
    // different objects even with equal content.
    const std::vector cells(window->ShopCells().begin(), window->ShopCells().end());
    ASSERT_EQ(cells.size(), Pinball.GetShopItems().size());
    const auto firstCost = cells[1]->Object().Find("CostText")->GetComponent<Label>();
    // With no season tokens yet, the price has the colour of one that cannot be paid.
    const Color poor = firstCost->Color();

    Pinball.AddSeasonToken(5000);
    Tick();
    // The same cells in the same order: the balance changed their colours, not the cells
    // themselves.
    EXPECT_THAT(window->ShopCells(), testing::ElementsAreArray(cells));
    EXPECT_NE(firstCost->Color(), poor);
    EXPECT_EQ(TextOf("SeasonTokenText"), "5000");

    // Bought through the preview: the price is the row's, and the cell shows its limit reached.
    const auto* item = Pinball.FindShopItem(cells[1]->ShopItemIndex());
    // The cell's button opens the preview and buys nothing yet; the purchase is made by the
    // preview's own button.
    Tap(UIRect::ScreenCenterOf(cells[1]->Object().Find("BuyButton")->GetComponent<Button>().Get()));
    Settle();
    RunFor(0.5f);
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    Click("PurchaseButton");
    RunFor(1);
    EXPECT_EQ(Pinball.GetSeasonToken(), 5000 - item->CostSeasonToken);
    EXPECT_EQ(Pinball.GetShopPurchaseCount(item->ShopItemIndex), 1);
    // The single allowed purchase is made, so the item is sold out and its price is hidden.
    EXPECT_FALSE(firstCost->Object().IsActive());
}

/// A game page that notes what the shell tells it.
class ProbeGameTab final : public SeasonalGameTab {
public:
    // Keeps the calls in the order they came, so a test can compare the sequence as well as the
    // presence of each.
    std::vector<std::string> Calls;
    // Set it before the window opens, since the opening tab is chosen then.
    bool HoldsEntry = false;

    void OnWindowShow() override { Calls.push_back("show"); }
    void OnWindowShown() override { Calls.push_back("shown"); }
    void OnWindowHide() override { Calls.push_back("hide"); }
    void OnWindowHidden() override { Calls.push_back("hidden"); }
    void Enter() override { Calls.push_back("enter"); }
    void Exit() override { Calls.push_back("exit"); }
    void OnPeriodExpired() override { Calls.push_back("expired"); }
    bool HoldsEntryOnGame() const override { return HoldsEntry; }
};
// Lets the markup below place the class as an element by its name.
QM_COMPONENT(ProbeGameTab);

TEST_F(SeasonalWindow, TellsTheGamePageWhenItIsEnteredLeftAndOverAndLetsItHoldTheEntry) {
    // Uses the ordinary seasonal template and puts the probe into the game panel. The buttons and
    // pages are matched by position, so both lists must keep the same order: game, mission, shop.
    AddWindow(WindowIds::LiveOpsEvent5, R"(
        <Include template="UI/LiveOps/Seasonal/SeasonalWindow" eventIndex="5">
          <LiveOpsEventWindow_5 tabButtons="GameTabButton|MissionTabButton|ShopTabButton"
                                tabPages="GamePanel|MissionPanel|ShopPanel"/>
          <Override target="GamePanel"><ProbeGameTab name="GameTab"/></Override>
        </Include>)");
    // Without a beach ball and with the login due the missions come first, unless the game holds the entry.
    auto window = OpenPinball();
    const auto tab = window->GameTab().As<ProbeGameTab>();
    ASSERT_TRUE(tab && tab->IsAttached());
    EXPECT_EQ(window->CurrentTab(), Tab::Mission);
    // A second click on the open tab tells the page "enter" again with no "exit" between, so Enter
    // must bear being repeated.
    Click("GameTabButton");
    Click("GameTabButton");
    Click("ShopTabButton");
    window->HandleCloseClicked();
    Settle();
    // The window opened on the missions, so "enter" comes only with the clicks. The game was left
    // for the shop before closing, so no second "exit" follows "hide".
    EXPECT_THAT(tab->Calls, testing::ElementsAre("show", "shown", "enter", "enter", "exit", "hide", "hidden"));

    tab->Calls.clear();
    // The probe survives the close and serves the next showing, which is why its list is cleared
    // and its handle used again.
    tab->HoldsEntry = true;
    window = OpenPinball();
    EXPECT_EQ(window->CurrentTab(), Tab::Game);
    EXPECT_TRUE(Shows("RemainingTimeLabelText"));
    // The period ends under the open window: the time says so within half a second, once, alone (not "Ends in
    // Finished"), and the rows stop leading away.
    Clock::Advance(Frame.GetRemainingTime(Pinball.EventIndex, Clock::UtcNow()) + TimeSpan::FromSeconds(1));
    // The first wait covers the half second in which the end is noticed. The second would add
    // another "expired" to the list if the window reported it more than once.
    RunFor(0.6f);
    RunFor(0.6f);
    EXPECT_EQ(TextOf("RemainingTimeText"), "Finished");
    EXPECT_FALSE(Shows("RemainingTimeLabelText"));
    // A window that was open when the period ended keeps its tabs; it does not turn into the
    // carry-over shop under the player.
    EXPECT_FALSE(window->IsCarryoverShop());
    EXPECT_TRUE(Shows("TabBarRoot"));
    EXPECT_FALSE(window->CanHandleMissionShortcut(SummerPinballMissionType::PlayGame));
    window->HandleCloseClicked();
    Settle();
    // Opened on the game, the page is entered before "shown". It is still the current page at
    // closing, so here "exit" falls between "hide" and "hidden".
    EXPECT_THAT(tab->Calls, testing::ElementsAre("show", "enter", "shown", "expired", "hide", "exit", "hidden"));
}

/// On 27 June 2026 Summer Pinball is over and its shop has two days left.
class SeasonalCarryover : public SeasonalWindow {
protected:
    SeasonalCarryover() : SeasonalWindow("2026-06-27T12:00:00Z") {}
};

TEST_F(SeasonalCarryover, OpensOnTheShopAloneWhateverIsAsked) {
    // The guide is left unseen on purpose: the last check shows that the carry-over shop does not
    // bring it up.
    const auto window = OpenPinball(false);
    EXPECT_TRUE(window->IsCarryoverShop());
    EXPECT_EQ(window->CurrentTab(), Tab::Shop);
    for (const Tab asked : {Tab::Game, Tab::Mission}) {
        // The request is refused without an error, and the shop simply stays selected.
        window->SelectTab(asked);
        EXPECT_EQ(window->CurrentTab(), Tab::Shop);
    }
    EXPECT_TRUE(!Shows("TabBarRoot") && !Shows("EventTokenHudRoot") && !Shows("GuideButton") &&
                Shows("CarryoverBannerRoot") && !Shows("CarryoverPreNoticeRoot"));
    EXPECT_EQ(TextOf("TitleText"), "Beach Shop");
    EXPECT_EQ(TextOf("RemainingTimeLabelText"), "Shop closes in");
    // From noon UTC on 27 June, 43 hours lead to 07:00 UTC on 29 June, when the shop closes.
    EXPECT_EQ(TextOf("RemainingTimeText"), "1d 19h");
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::Guide);
}

/// A shop whose first item waits for the beach package, which nobody sells.
const TableTexts PackageShop{
    {"data_liveops_summer_pinball_shop",
     "ShopItemIndex,RewardType,RewardAmount,RewardIndex,CostSeasonToken,PurchaseLimit,RequireBeachPackage\n"
     "1,CatSkin,1,1001,400,1,1\n2,Gem,2,-1,120,10,0\n"}};

class SeasonalPackageShop : public SeasonalWindow {
protected:
    // Takes the date as a parameter so that the carry-over fixture can use the same shop after the
    // event's end.
    explicit SeasonalPackageShop(std::string_view utcNow = "2026-06-10T12:00:00Z")
        : SeasonalWindow(utcNow, PackageShop) {}
};

TEST_F(SeasonalPackageShop, ListsAnItemThatWaitsForThePackageLockedAndOnlyLetsItBeLookedAt) {
    // More than the item's price of 400, so the missing package is the one thing that keeps it
    // from being bought.
    Pinball.AddSeasonToken(1000);
    const auto window = OpenPinball();
    Click("ShopTabButton");
    ASSERT_EQ(window->ShopCells().size(), 2u);
    EXPECT_EQ(TextOf("ShopItem1/RemainingText"), "Needs the beach package");
    Click("ShopItem1/BuyButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    // Makes sure that the button exists, as Shows would also be false for an object that is not
    // there.
    ASSERT_TRUE(Named("PurchaseButton"));
    EXPECT_FALSE(Shows("PurchaseButton"));
    EXPECT_EQ(Pinball.GetShopPurchaseCount(1), 0);
}

class SeasonalPackageCarryover : public SeasonalPackageShop {
protected:
    SeasonalPackageCarryover() : SeasonalPackageShop("2026-06-27T12:00:00Z") {}
};

// During the event the locked item is listed; in the carry-over shop it is left out, so of the two
// items only the gems with index 2 remain.
TEST_F(SeasonalPackageCarryover, LeavesOutAnItemThatWaitsForThePackage) {
    const auto window = OpenPinball();
    ASSERT_EQ(window->ShopCells().size(), 1u);
    EXPECT_EQ(window->ShopCells()[0]->ShopItemIndex(), 2);
}

/// A beach package on sale, for a window that wires a card for it.
const TableTexts PackageProduct{
    {"data_shop",
     "Index,Category,SortOrder,SKU,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex,PurchaseLimit\n"
     "31000,Package,1,beach.package,Cash,3300,Gem,50,-1,1\n"}};

class SeasonalPackageCard : public SeasonalWindow {
protected:
    SeasonalPackageCard() : SeasonalWindow("2026-06-10T12:00:00Z", PackageProduct) {
        // The ordinary window with a package card placed in its slot. The card's name is what the
        // test looks up.
        AddWindow(WindowIds::LiveOpsEvent5, R"(
            <Include template="UI/LiveOps/Seasonal/SeasonalWindow" eventIndex="5">
              <LiveOpsEventWindow_5 tabButtons="GameTabButton|MissionTabButton|ShopTabButton"
                                    tabPages="GamePanel|MissionPanel|ShopPanel"/>
              <Override target="PackageSlotRoot">
                <Include template="UI/Promotion/IapPackageCardCell" name="PackageCard"/>
              </Override>
            </Include>)");
    }
};

TEST_F(SeasonalPackageCard, ShowsTheEventsPackageAndTellsOnceAShowingOfOneThatIsMissing) {
    const auto window = OpenPinball();
    Click("ShopTabButton");
    EXPECT_TRUE(Shows("PackageSlotRoot") && Shows("PackageCard"));
    EXPECT_EQ(TestLog::Count(LogLevel::Error, "패키지 상품"), 0);

    // Bought, the slot offers the season-token package, which this table lacks: the card goes, with one line for
    // however many refreshes.
    Pinball.OnPackagePurchased();
    // Three more refreshes find the same package missing, yet the count below must stay at one
    // line for this showing.
    for (int i = 0; i < 3; ++i) window->RefreshShopCells();
    EXPECT_FALSE(Shows("PackageCard"));
    EXPECT_EQ(TestLog::Count(LogLevel::Error, "ShopIndex=31001"), 1);
    // The error is expected here, so it is taken out of the log once it has been counted.
    EXPECT_TRUE(TestLog::TakeError("ShopIndex=31001"));
}

// The track gives each threshold an equal share, however far apart the values are. With four, 20
// lies half way from 10 to 30, so the fill is 0.25 plus half of 0.25, or 0.375. Counts below 0
// give 0 and those past the last threshold give 1.
TEST(SeasonalTrack, FillsEvenlyBetweenThresholds) {
    const std::vector thresholds{10, 30, 60, 100};
    const std::vector<std::pair<int, float>> cases{{0, 0},       {-5, 0},  {5, 0.125f}, {10, 0.25f},
                                                   {20, 0.375f}, {100, 1}, {250, 1}};
    for (const auto& [count, fill] : cases)
        EXPECT_FLOAT_EQ(SeasonalEventShell::ResolveMilestoneTrackFill(count, thresholds), fill) << count;
    // A threshold of 0 is reached from the start, so its share is filled at a count of 0: one of
    // two, 0.5.
    EXPECT_FLOAT_EQ(SeasonalEventShell::ResolveMilestoneTrackFill(0, std::vector{0, 50}), 0.5f);
    // Without thresholds the count is read as a percentage, so 40 gives 0.4.
    EXPECT_FLOAT_EQ(SeasonalEventShell::ResolveMilestoneTrackFill(40, {}), 0.4f);
}

}  // namespace
}  // namespace qm
