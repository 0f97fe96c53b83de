/*
 * Drives the season pass through its windows: the track of levels, its guide, the entry button and
 * the two windows that pay out what an ended season left behind. Small reward tables are written
 * for four seasons, so the expected coins, gems and points can be worked out by hand. The tests
 * add points or edit the save, open a window, raise a tap and then compare the save with what is
 * on screen. Time moves in two ways: Clock::Advance jumps the date past a period's end, while
 * Tick, RunFor and Settle let the windows catch up. Rewards of a running season are claimed on the
 * track, those of an ended one from the banks in the save.
 */
#include <algorithm>
#include <regex>

#include <gmock/gmock.h>

#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/templates/Template.h"
#include "engine/text/Localization.h"
#include "logic/GameLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/time/ServerTimeProvider.h"
#include "support/WindowTest.h"
#include "ui/cells/GameItemCell.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/season/SeasonEndClaimWindows.h"
#include "ui/windows/season/SeasonPassEntryCell.h"
#include "ui/windows/season/SeasonPassGuideWindow.h"
#include "ui/windows/season/SeasonPassLocalization.h"
#include "ui/windows/season/SeasonPassTrackCell.h"
#include "ui/windows/season/SeasonPassWindow.h"

namespace qm {
namespace {

/// The same levels in every season; `{0}` in `levels` is the season.
std::string RewardsOfEverySeason(std::string_view levels) {
    std::string table =
        "SeasonIndex,Level,RequireExp,FreeRewardType,FreeRewardAmount,FreeRewardIndex,PaidRewardType,"
        "PaidRewardAmount,PaidRewardIndex\n";
    // The pattern is known only at run time, hence fmt::runtime. With season 2, "{0},1,3,Coin"
    // becomes "2,1,3,Coin", so a test gets the same levels whichever of the four seasons the clock
    // falls in.
    for (int season = 1; season <= 4; ++season) table += fmt::format(fmt::runtime(levels), season);
    return table;
}

/// The season pass open from the start, over the given levels, its guide already seen.
class SeasonPassTest : public WindowTest {
protected:
    explicit SeasonPassTest(std::string_view levels)
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nSeasonPass,Always,0\n"},
                      {"data_season_reward", RewardsOfEverySeason(levels)}}) {
        // Uses up the first-entry mark before a window opens, so that the guide does not come up
        // over the pass and take its place as top window.
        FirstEntryGuide::TryConsume("HasShownSeasonPassGuide");
        GameLogic::SeasonPass().SyncSeasonOnEntry();
        // Coins are set to zero last, so the amounts checked in the tests are exactly what the
        // rewards paid.
        Save().Currency().SetCoin(0);
    }
};

/// Four levels in every season; the second's theme has no members, so that granting it is refused.
class SeasonPass : public SeasonPassTest {
protected:
    // RequireExp counts from the level before: 3 points reach level 1 and 6 reach level 2. The
    // free and paid amounts differ on level 1, 3 and 5 coins, so the balance tells which track has
    // paid.
    SeasonPass()
        : SeasonPassTest(
              "{0},1,3,Coin,3,-1,Coin,5,-1\n{0},2,3,TileObjectTheme,1,999,Gem,3,-1\n"
              "{0},3,4,Coin,2,-1,Gem,4,-1\n{0},4,5,Coin,2,-1,Coin,6,-1\n") {}

    static SeasonPassLogic& Pass() { return GameLogic::SeasonPass(); }
    static PassSaveRecord& Record() { return *Pass().GetActiveSeasonSaveData(); }
    // Finds a cell by the level of its data, passing over cells that hold none. A level without a
    // cell gives null, and the callers use the result at once, so ask only for levels in the
    // table.
    static Handle<SeasonPassTrackCell> CellOf(const SeasonPassWindow& window, int level) {
        for (const auto& cell : window.TrackCells()) {
            if (cell->RewardData() && cell->RewardData()->Level == level) return cell;
        }
        return nullptr;
    }
    // Raises the cell's click event directly, so neither the cell's place on screen nor a window
    // lying over it matters.
    static void TapFree(const SeasonPassWindow& window, int level) {
        CellOf(window, level)->Object().Find("FreeItemCell")->GetComponent<GameItemCell>()->OnClicked.Raise();
    }
    static void TapBuyLevel(const SeasonPassWindow& window, int level) {
        CellOf(window, level)->Object().Find("BuyLevelButton")->GetComponent<Button>()->OnClick.Raise();
    }
    // Adds up the handlers on the four events of the pass logic. The logic outlives the window, so
    // a window that failed to unsubscribe on closing would leave this number higher.
    static size_t RuleHandlerCount() {
        return Pass().OnExpChanged.SubscriberCount() + Pass().OnFreeRewardClaimed.SubscriberCount() +
               Pass().OnPaidRewardClaimed.SubscriberCount() + Pass().OnPaidPassActivated.SubscriberCount();
    }
};

TEST_F(SeasonPass, EachLevelStandsAtItsOwnPlaceAndShowsReuseTheCellsAndTheirHandlers) {
    // Taken before the window opens, since others may already listen; only the difference belongs
    // to the window.
    const size_t before = RuleHandlerCount();
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    const auto cells = window->TrackCells();
    ASSERT_EQ(cells.size(), 4u);
    // The position among the siblings has to equal the level itself, so level 1 stands at index 1
    // and not at 0.
    for (const auto& cell : cells) EXPECT_EQ(cell->Object().SiblingIndex(), cell->RewardData()->Level);
    const size_t shown = RuleHandlerCount();
    EXPECT_EQ(shown, before + 4);

    for (int again = 0; again < 2; ++again) {
        Await(UI().Pop());
        Settle();
        // Closing must bring the count back to where it began, and opening again must raise it by
        // the same 4. Handlers added twice would run twice for one claim.
        EXPECT_EQ(RuleHandlerCount(), before);
        Open<SeasonPassWindow>(WindowIds::SeasonPass);
        // Compares the handles themselves, so cells rebuilt with equal content would fail.
        EXPECT_EQ(window->TrackCells(), cells);
        EXPECT_EQ(RuleHandlerCount(), shown);
    }
}

TEST_F(SeasonPass, TheLineIsFilledBetweenTwoLevelsOnceTheirPlacesAreKnown) {
    // Level 1 takes 3 of the 4 points, which leaves 1 of the 3 that level 2 asks for: the fill
    // ends a third of the way between them.
    Pass().AddExp(4);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    const float at1 = CellOf(*window, 1)->Object().LocalPosition().y;
    const float at2 = CellOf(*window, 2)->Object().LocalPosition().y;
    // Higher levels lie further down, at a smaller y. If both cells were still at one place, the
    // check below would prove nothing.
    ASSERT_LT(at2, at1);
    EXPECT_NEAR(Get<UIRect>("LevelFill")->AnchoredPosition().y, at1 + (at2 - at1) / 3, 0.5f);

    // The total is now 6, exactly level 2. No frame runs before the check, so the open window has
    // to move the line as soon as the points change.
    Pass().AddExp(2);
    EXPECT_NEAR(Get<UIRect>("LevelFill")->AnchoredPosition().y, at2, 0.5f);
}

TEST_F(SeasonPass, AGrantThatIsRefusedLeavesTheLevelToBeClaimed) {
    Pass().AddExp(6);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    // 6 points reach level 2, so the missing theme is the only thing that stops this claim. The
    // level must not be marked as claimed before the grant has succeeded, or the player would lose
    // the reward.
    TapFree(*window, 2);
    EXPECT_TRUE(TestLog::TakeError("TileObjectTheme 999"));
    EXPECT_FALSE(Record().HasClaimedFreeLevel(2));
    EXPECT_TRUE(Pass().CanClaimFreeReward(2));

    // Looks the cell and its text up afresh on each call, so the checks after a claim read the
    // track as it then is.
    const auto amountOf = [&](int level) { return CellOf(*window, level)->Object().Find("FreeItemCell/AmountText"); };
    ASSERT_TRUE(amountOf(1));
    EXPECT_TRUE(amountOf(1)->IsActiveSelf());
    TapFree(*window, 1);
    EXPECT_TRUE(Record().HasClaimedFreeLevel(1));
    EXPECT_EQ(Save().Coin(), 3);
    // Under the tick the reward shows through, but not its amount.
    EXPECT_FALSE(amountOf(1)->IsActiveSelf());
    EXPECT_TRUE(amountOf(3)->IsActiveSelf());
    // A second tap on a claimed level neither pays again, the coins staying at 3, nor opens a
    // preview over the pass.
    TapFree(*window, 1);
    EXPECT_EQ(Save().Coin(), 3);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::SeasonPass);
}

TEST_F(SeasonPass, OnlyTheNextLevelIsForSaleAndItsUnlockWaitsForTheDialogToClose) {
    Save().Currency().SetFreeGem(10);
    Pass().AddExp(1);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    // With 1 point, level 1 is still unreached and is the next one, so its button alone may show.
    for (const auto& cell : window->TrackCells()) {
        EXPECT_EQ(cell->Object().Find("BuyLevelButton")->IsActiveSelf(), cell->RewardData()->Level == 1);
    }

    TapBuyLevel(*window, 1);
    Settle();
    const auto dialog = UI().GetWindow<ConfirmWindow>();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    // One handler means one purchase for one confirmation.
    EXPECT_EQ(dialog->OnConfirmClicked.SubscriberCount(), 1u);
    dialog->OnConfirmClicked.Raise();
    // Both handlers must be gone once the answer is given. Left in place, they would act again the
    // next time a confirm dialog is answered.
    EXPECT_EQ(dialog->OnConfirmClicked.SubscriberCount() + dialog->OnCancelClicked.SubscriberCount(), 0u);
    EXPECT_EQ(Record().Exp, 1) << "the unlock waits for the dialog to go";
    Settle();
    // The purchase fills the points up to the level, from 1 to 3, and the gems go from 10 to 8.
    // Level 2 then becomes the next one for sale.
    EXPECT_EQ(Record().Exp, 3);
    EXPECT_EQ(Save().Gem(), 8);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::SeasonPass);
    EXPECT_TRUE(CellOf(*window, 2)->Object().Find("BuyLevelButton")->IsActiveSelf());

    // The gems go elsewhere while the dialog is open: the gem shop is offered instead.
    TapBuyLevel(*window, 2);
    Settle();
    // The balance falls from 8 to 0 after the dialog is up, so only a check made on confirming can
    // notice it. The points staying at 3 show that nothing was unlocked.
    Save().Currency().SetFreeGem(0);
    UI().GetWindow<ConfirmWindow>()->OnConfirmClicked.Raise();
    Settle();
    EXPECT_EQ(Record().Exp, 3);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_THAT(TextOf("ConfirmWindow/DescriptionText"), testing::HasSubstr("gems"));
}

TEST_F(SeasonPass, APaidRewardIsOnlyShownUntilThePremiumTrackIsActive) {
    // 3 points reach level 1, so the inactive premium track is the only thing that keeps its paid
    // reward back.
    Pass().AddExp(3);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    const auto tapPaid = [&] {
        CellOf(*window, 1)->Object().Find("PaidItemCell")->GetComponent<GameItemCell>()->OnClicked.Raise();
        Settle();
    };
    EXPECT_TRUE(Named("PremiumNotOffered")->IsActiveSelf());
    EXPECT_TRUE(CellOf(*window, 1)->Object().Find("PaidLockedObject")->IsActiveSelf());
    tapPaid();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    Await(UI().Pop());
    Settle();

    // Nothing in the game activates it; only a save can say so.
    ASSERT_TRUE(Pass().ActivatePaidPass());
    // The window is still open and was not shown again, so it has to follow the activation by
    // itself.
    EXPECT_FALSE(Named("PremiumNotOffered")->IsActiveSelf());
    EXPECT_FALSE(CellOf(*window, 1)->Object().Find("PaidLockedObject")->IsActiveSelf());
    tapPaid();
    EXPECT_TRUE(Record().HasClaimedPaidLevel(1));
    // Exactly the 5 coins of the paid side; the free 3 of the same level stay unclaimed.
    EXPECT_EQ(Save().Coin(), 5);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::SeasonPass);
}

TEST_F(SeasonPass, OnceThePeriodHasEndedTheOpenWindowRefusesClaimsSilently) {
    Pass().AddExp(3);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    // Fetched before the clock moves, because afterwards the active season may be another one with
    // a record of its own.
    const auto record = Pass().GetActiveSeasonSaveData();
    // One second past the remaining time puts the clock just beyond the period's end while the
    // window still shows the old season.
    Clock::Advance(Pass().GetRemainingTime(ServerTimeProvider::UtcNow()) + TimeSpan::FromSeconds(1));
    TapFree(*window, 1);
    // Leaves time for a late claim to come through before the record and the coins are checked.
    RunFor(1.5f);
    EXPECT_FALSE(record->HasClaimedFreeLevel(1));
    EXPECT_EQ(Save().Coin(), 0);
}

TEST_F(SeasonPass, TheGuideCanBeClosedOnlyOnceEveryItemIsShown) {
    const auto guide = Open<SeasonPassGuideWindow>(WindowIds::SeasonPassGuide);
    const auto steps = Named("Steps")->Children();
    ASSERT_EQ(steps.size(), 5u);
    // The close button follows the reveal: it cannot be pressed until the sequence is complete.
    EXPECT_FALSE(guide->IsSequenceComplete());
    EXPECT_FALSE(Get<Button>("SeasonPassGuideWindow/CloseButton")->IsInteractable());

    // Hidden halfway, every item is left whole; shown again, the reveal starts over.
    guide->Hide(false);
    Tick();
    EXPECT_FALSE(guide->IsSequenceComplete());
    for (const auto& step : steps) EXPECT_EQ(step->LocalScale().x, 1);
    guide->Show(false);
    Tick();
    // One frame into the new reveal the last item is still at scale 0, which shows that the full
    // size left by hiding was not kept.
    EXPECT_EQ(steps.back()->LocalScale().x, 0);

    // Four gaps of 0.12 s and the last item's 0.35 s.
    RunFor(4 * 0.12f + 0.3f);
    EXPECT_FALSE(guide->IsSequenceComplete());
    RunFor(0.15f);
    EXPECT_TRUE(guide->IsSequenceComplete());
    EXPECT_TRUE(Get<Button>("SeasonPassGuideWindow/CloseButton")->IsInteractable());
}

TEST_F(SeasonPass, TheGuideNamesTheSeasonAndItsExpInEitherLanguage) {
    const int season = Pass().GetCurrentSeason(ServerTimeProvider::UtcNow())->Index;
    for (const std::string_view language : {"English", "Korean"}) {
        // The language is set before the guide opens, and the guide is closed at the end of each
        // round, so each showing fills its texts in the language under test.
        Localization::SetLanguage(language);
        Open(WindowIds::SeasonPassGuide);
        EXPECT_THAT(TextOf("CollectExpText"), testing::HasSubstr(SeasonPassLocalization::GetExpName(season)));
        EXPECT_THAT(TextOf("DescriptionText"), testing::HasSubstr(SeasonPassLocalization::GetStyledName(season)));
        Await(UI().Pop());
        Settle();
    }
    // The language is shared by the whole program and has to be put back. The loop uses only
    // EXPECT, which does not leave the test on failure, so this line is still reached.
    Localization::SetLanguage("English");
}

// The guide's first step said the intro's first sentence again, word for word; and the Romance languages wrote the
// season's points with capitals in the middle of the footer's sentence.
TEST_F(SeasonPass, TheGuidesFirstStepDoesNotRepeatTheIntroAndItsFooterNamesThePointsWhereCapitalsBelong) {
    const int season = Pass().GetCurrentSeason(ServerTimeProvider::UtcNow())->Index;
    // Makes two texts comparable whatever their styling: "<b>Clear</b>" becomes "clear". The
    // unsigned char matters because tolower is undefined for negative values, which bytes of
    // accented letters can be. The change works byte by byte.
    const auto plain = [](std::string text) {
        text = std::regex_replace(text, std::regex("<[^>]*>"), "");
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        Open(WindowIds::SeasonPassGuide);
        const std::string intro = plain(TextOf("DescriptionText"));
        const std::string step = plain(Localization::Get("UI/SeasonPass/Guide/Clears"));
        // An empty step would fail here as well, since any text starts with an empty one.
        EXPECT_FALSE(intro.starts_with(step)) << language << ": " << step;
        if (language == "Spanish" || language == "French" || language == "Portuguese") {
            const std::string footer = TextOf("CollectExpText");
            // Compares the raw text, not the lowered one, because the capitals are the point: a
            // name written with them is right at the start of the sentence.
            EXPECT_TRUE(footer.starts_with(SeasonPassLocalization::GetExpName(season))) << language << ": " << footer;
        }
        Await(UI().Pop());
        Settle();
    }
    Localization::SetLanguage("English");
}

TEST_F(SeasonPass, TheEntryTakesTheNextSeasonsColourWithinASecondOfThePeriodsEnd) {
    SeasonPassRedDotService::InitializeRuntimeNodes();
    const auto entry = Template::Load("UI/Season/SeasonPassEntry")->Instantiate<SeasonPassEntryCell>(UI().RootCanvas());
    // The entry is made from its template and not by a window, so the test initialises it itself.
    entry->OnInitialize();
    Tick();
    ASSERT_TRUE(entry->Object().IsActiveSelf());
    const Color before = Get<Image>("IconImage")->Color();
    EXPECT_EQ(before, Pass().GetCurrentSeason(ServerTimeProvider::UtcNow())->CoreColor);

    RunFor(0.5f);
    // The date jumps past the period's end, but only half a second of running time has gone by.
    // The entry keeps the old colour for now, and the 0.6 s below carry it past the full second.
    Clock::Advance(Pass().GetRemainingTime(ServerTimeProvider::UtcNow()) + TimeSpan::FromSeconds(1));
    Tick();
    EXPECT_EQ(Get<Image>("IconImage")->Color(), before) << "it looks again once a second";
    RunFor(0.6f);
    EXPECT_TRUE(entry->Object().IsActiveSelf());
    EXPECT_EQ(Get<Image>("IconImage")->Color(), Pass().GetCurrentSeason(ServerTimeProvider::UtcNow())->CoreColor);
    // Makes sure that the two seasons have different colours; otherwise the check above would pass
    // without any change.
    EXPECT_NE(Get<Image>("IconImage")->Color(), before);
}

/// One level in every season, whose free reward is a theme that can be had.
class SeasonTheme : public SeasonPassTest {
protected:
    // Level 1 needs 3 points. One row is enough, as the test only compares a tap before that mark
    // with the taps after it.
    SeasonTheme() : SeasonPassTest("{0},1,3,TileObjectTheme,1,1,Gem,3,-1\n") {}
};

TEST_F(SeasonTheme, AThemeOutOfReachIsShownAndOnceReachedATapClaimsIt) {
    Open<SeasonPassWindow>(WindowIds::SeasonPass);
    // No points yet, so the tap can only show the theme. The same tap claims it once 3 points are
    // in, and a third one brings a message instead of the preview.
    Click("TrackLevel1/FreeItemCell");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TileObjectThemePreview);
    Await(UI().Pop());
    Settle();

    GameLogic::SeasonPass().AddExp(3);
    Click("TrackLevel1/FreeItemCell");
    EXPECT_TRUE(GameLogic::SeasonPass().GetActiveSeasonSaveData()->HasClaimedFreeLevel(1));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::SeasonPass);
    Click("TrackLevel1/FreeItemCell");
    EXPECT_TRUE(UI().GetWindow(WindowIds::SystemMessage));
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::TileObjectThemePreview);
}

TEST_F(SeasonPass, TheWordOfARewardAlreadyClaimedGoesWhenAnotherRewardsPreviewComesUp) {
    Pass().AddExp(3);
    const auto window = Open<SeasonPassWindow>(WindowIds::SeasonPass);
    TapFree(*window, 1);
    ASSERT_TRUE(Record().HasClaimedFreeLevel(1));
    // A hurried finger on the claimed reward, then on one out of reach.
    for (int tap = 0; tap < 4; ++tap) {
        TapFree(*window, 1);
        Tick();
    }
    const auto toast = UI().GetWindow(WindowIds::SystemMessage);
    ASSERT_TRUE(toast && toast->IsVisible());
    // Level 3 needs 10 points in all (3, 3 and 4) and the player has 3, so this tap opens a
    // preview. The message must not stay on screen over it.
    TapFree(*window, 3);
    Tick(2);
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Preview);
    EXPECT_FALSE(UI().GetWindow(WindowIds::SystemMessage) && toast->IsVisible());

    // Back on the pass, the word of it comes again only with another tap on it.
    Await(UI().Pop());
    Settle();
    EXPECT_FALSE(toast->IsVisible());
    // The message must still come up after having been hidden early, so hiding it may not block
    // later ones.
    TapFree(*window, 1);
    Tick();
    EXPECT_TRUE(toast->IsVisible());
}

// Adds the saved bank of a finished season to the four-level pass. Free levels 1 and 4 are left
// over, worth 3 and 2 coins. The premium track was not bought, so its rewards do not count as
// missed.
class SeasonEnd : public SeasonPass {
protected:
    /// The season before, ended at level 4 with levels 2 and 3 claimed.
    SeasonEnd() {
        auto ended = std::make_shared<PassBonusBankSaveRecord>();
        ended->SeasonIndex = 1;
        ended->ClaimedFreeLevels = {2, 3};
        ended->MaxLevel = 4;
        Save().Season().SeasonBonusBanks().push_back(ended);
    }
};

TEST_F(SeasonEnd, TheMissedRewardsShowMergedAndAreGrantedOnceWithoutAFlight) {
    ASSERT_TRUE(ClaimMissedRewardWindow::ShouldShowClaimWindow());
    const auto window = Open<ClaimMissedRewardWindow>(WindowIds::ClaimMissedReward);
    // Both missed rewards are coins, so they are merged into one cell that reads 5.
    ASSERT_EQ(window->SpawnedCells().size(), 1u);
    EXPECT_EQ(TextOf("ItemCellRoot"), "5");

    Click("TapToClaimButton");
    // Checked straight after the tap with no frame in between: the coins have to be in the save at
    // once, not when some animation ends.
    EXPECT_EQ(Save().Coin(), 5);
    EXPECT_FALSE(ClaimMissedRewardWindow::ShouldShowClaimWindow());
    EXPECT_TRUE(window->SpawnedCells().empty());

    // With nothing left to claim, the window must not stay on top, and opening it must not pay a
    // second time.
    Open(WindowIds::ClaimMissedReward);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::ClaimMissedReward);
    EXPECT_EQ(Save().Coin(), 5);
}

TEST_F(SeasonEnd, ABankThatThePremiumTrackNeverFilledClosesAtOnce) {
    // Gems alone do not make the bank claimable. Once the purchase is set below, the same 12 are
    // paid out in full.
    Save().Season().SeasonBonusBanks().front()->AccumulatedGems = 12;
    EXPECT_FALSE(ClaimBonusBankWindow::ShouldShowClaimWindow());
    Open(WindowIds::ClaimBonusBank);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::ClaimBonusBank);

    Save().Season().SeasonBonusBanks().front()->IsPaidPassPurchased = true;
    Open(WindowIds::ClaimBonusBank);
    Click("TapToClaimButton");
    EXPECT_EQ(Save().Gem(), 12);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::ClaimBonusBank);
}

// A player away for two periods finds both kept: the main screen shows each claim window once, for both, and pays
// each period's bank and levels once.
TEST_F(SeasonEnd, TwoEndedPeriodsShowEachClaimWindowOnceAndPayBoth) {
    PassBonusBankSaveRecord& first = *Save().Season().SeasonBonusBanks().front();
    first.IsPaidPassPurchased = true;
    // With the premium track bought, unclaimed paid levels count as missed too. Marking all four
    // as claimed leaves this period with just its free levels 1 and 4.
    first.ClaimedPaidLevels = {1, 2, 3, 4};
    first.AccumulatedGems = 6;
    // Gives the running period one reached level, with both of its rewards unclaimed, and 4 gems
    // in its bank. The jump of 40 days then ends that period as well.
    Pass().AddExp(3);
    Record().IsPaidPassPurchased = true;
    Record().BonusBankGems = 4;
    Clock::Advance(TimeSpan::FromDays(40));

    // Started after the clock has moved, so the main screen opens on a save in which both periods
    // are already over.
    RedDotWiring::Start(Save());
    Open(WindowIds::Main);
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::ClaimBonusBank);
    ASSERT_EQ(Save().Season().SeasonBonusBanks().size(), 2u) << "the period the clock left behind is kept too";
    EXPECT_EQ(TextOf("ClaimBonusBankWindow/TitleText"), SeasonPassLocalization::GetStyledName(1));
    // 6 gems from the first period and 4 from the second, shown as one sum under the first
    // period's name.
    EXPECT_THAT(TextOf("ClaimBonusBankWindow/AmountText"), testing::EndsWith(" 10"));
    Click("TapToClaimButton");
    Settle();
    EXPECT_EQ(Save().Gem(), 10);

    // The first period's free levels 1 and 4, the second's level 1 on both tracks.
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::ClaimMissedReward);
    const auto missed = UI().GetWindow<ClaimMissedRewardWindow>();
    EXPECT_EQ(missed->SpawnedCells().size(), 1u);
    // Free coins 3 and 2 from the first period, then free 3 and paid 5 from the second, again
    // merged into one cell.
    EXPECT_EQ(TextOf("ClaimMissedRewardWindow/ItemCellRoot"), "13");
    Click("ClaimMissedRewardWindow/TapToClaimButton");
    // Two more seconds on the main screen, in which a claim window could wrongly come up again.
    // The log counts below would show it even if it had closed by then.
    RunFor(2);
    EXPECT_EQ(Save().Coin(), 3 + 2 + 3 + 5);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "Pushed 'ClaimBonusBankWindow'"), 1);
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "Pushed 'ClaimMissedRewardWindow'"), 1);
    // A bank is dropped from the save once its gems and its levels are paid, so nothing remains to
    // be claimed later.
    EXPECT_TRUE(Save().Season().SeasonBonusBanks().empty());
}

/// A season that ended with `count` levels unclaimed, each paying a piece of furniture of its own.
class SeasonEndWithManyRewards : public SeasonPassTest {
protected:
    // The string made by Levels is a temporary, but it lives until the base constructor returns,
    // and the table is built from it before that.
    explicit SeasonEndWithManyRewards(int count) : SeasonPassTest(Levels(count)) {
        auto ended = std::make_shared<PassBonusBankSaveRecord>();
        ended->SeasonIndex = 1;
        ended->MaxLevel = count;
        Save().Season().SeasonBonusBanks().push_back(ended);
    }

    // The doubled braces leave a "{0}" for RewardsOfEverySeason to fill in with the season. Level
    // 1 gives "{0},1,1,TileObject,1,1001,Coin,1,-1". The index differs for each level, so the
    // rewards cannot be merged and there is one cell for each level.
    static std::string Levels(int count) {
        std::string levels;
        for (int level = 1; level <= count; ++level)
            levels += fmt::format("{{0}},{},1,TileObject,1,{},Coin,1,-1\n", level, 1000 + level);
        return levels;
    }

    /// How many of the cells lie whole inside the part of the list that shows.
    int CountWholeCells(const ClaimMissedRewardWindow& window) {
        // Lets the layout come to rest first, since bounds read too early could belong to cells
        // not yet in place.
        Settle();
        const Rect shown = Get<UIRect>("ClaimMissedRewardWindow/Rewards")->ScreenBounds();
        return static_cast<int>(std::ranges::count_if(window.SpawnedCells(), [&](const Handle<GameItemCell>& cell) {
            const Rect drawn = UIRect::Of(cell->Object())->ScreenBounds();
            // A cell is whole when both its corners lie inside. The half unit on each side
            // forgives rounding at the edges, so a cell that just touches the border still counts.
            return shown.Expanded(0.5f).Contains(drawn.Min) && shown.Expanded(0.5f).Contains(drawn.Max);
        }));
    }
};

// TEST_F builds its fixture without arguments, so each number of rewards needs a class of its own.
class TenMissedRewards : public SeasonEndWithManyRewards {
protected:
    TenMissedRewards() : SeasonEndWithManyRewards(10) {}
};

TEST_F(TenMissedRewards, ShowEveryRowWhole) {
    const auto window = Open<ClaimMissedRewardWindow>(WindowIds::ClaimMissedReward);
    ASSERT_EQ(window->SpawnedCells().size(), 10u);
    // At four cells to a row, ten make rows of 4, 4 and 2, and all three have to fit without
    // scrolling.
    EXPECT_EQ(CountWholeCells(*window), 10);
}

class SixteenMissedRewards : public SeasonEndWithManyRewards {
protected:
    SixteenMissedRewards() : SeasonEndWithManyRewards(16) {}
};

TEST_F(SixteenMissedRewards, ShowThreeRowsWholeAndPartOfTheFourthToScrollTo) {
    const auto window = Open<ClaimMissedRewardWindow>(WindowIds::ClaimMissedReward);
    ASSERT_EQ(window->SpawnedCells().size(), 16u);
    // Sixteen cells make four rows of 4. Twelve whole ones mean that three rows fit and the fourth
    // is cut off; the overlap check below makes sure that it is not hidden altogether.
    EXPECT_EQ(CountWholeCells(*window), 12);
    const Rect shown = Get<UIRect>("ClaimMissedRewardWindow/Rewards")->ScreenBounds();
    EXPECT_TRUE(UIRect::Of(window->SpawnedCells().back()->Object())->ScreenBounds().Overlaps(shown))
        << "the last row shows in part, so that the list is seen to go on";
}

}  // namespace
}  // namespace qm
