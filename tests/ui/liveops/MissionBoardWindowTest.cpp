/*
 * Opens the mission boards' windows on a fixed date, taps their rows, lets time run and compares
 * what the window shows with what the event rules hold. A claim changes the rules at once, while
 * the window catches up as the rewards land, so the order of claims, waits and checks is the
 * substance of these tests. A shared fixture sets the clock and the guide's flag before the main
 * window opens, and two derived fixtures open a board and keep its handles. Rows and stage boxes
 * are also built straight from their templates, with no board behind them.
 */
#include <gmock/gmock.h>

#include "data/savedata/events/MissionBoardProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/missionboard/windows/MissionBoardCells.h"
#include "events/missionboard/windows/MissionBoardPresenter.h"
#include "events/missionboard/windows/MissionBoardWindow.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// A board's window on a day of its week, with the second slot and the cat games open, the moles' workshop still to
/// come, and the guide already seen.
class MissionBoardTest : public WindowTest {
protected:
    // The date and the index must belong together, because the date decides whether that event is
    // running: index 2 goes with 16 December and index 6 with 10 June.
    MissionBoardTest(std::string_view utcNow, int eventIndex)
        : WindowTest({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot2,Always,0\nCatPlay,Always,0\n"
                       "MoleWorkshop,RegionUnlocked,5\n"}}) {
        Clock::SetUtcNow(*DateTime::TryParseUtc(utcNow));
        // Consuming the key uses up the first entry, so a board opened later does not start with
        // its guide. The key ends in the event's index, as in HasShownLiveOpsEventGuide_2.
        FirstEntryGuide::TryConsume("HasShownLiveOpsEventGuide_" + std::to_string(eventIndex));
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }

    // Calls the cell's handler directly, with no pointer and no button in between. Rows count from
    // 0 within the stage on display.
    static void ClickRow(const Handle<MissionBoardWindowBase>& window, int row) {
        window->MissionCells().at(row)->HandleCellClicked();
    }
    // A reward in flight is a child of FlyingRewardRoot, so the child count tells how many copies
    // are still on their way or left behind.
    static int FlyingCopies(const Handle<MissionBoardWindowBase>& window) {
        return static_cast<int>(window->Object().Find("FlyingRewardRoot")->Children().size());
    }
};

class BearFishBoard : public MissionBoardTest {
protected:
    BearFishBoard() : MissionBoardTest("2026-12-16T12:00:00Z", 2) {}

    // Returns void because ASSERT_TRUE compiles only in a void function. Each call replaces
    // Window, so a test that hides the board and opens it again reads the handle of the latest
    // showing.
    void OpenBoard() {
        Window = Open<LiveOpsEventWindow_2>(WindowIds::LiveOpsEvent2);
        ASSERT_TRUE(Window);
    }
    /// Every mission of stage 1 done: 5 levels, 10 coins, 2 cat games.
    void FinishStageOne() {
        Rules.AddProgress(BearFishMissionType::LevelClear, 5);
        Rules.AddProgress(BearFishMissionType::CoinEarn, 10);
        Rules.AddProgress(BearFishMissionType::CatPlayAction, 2);
    }
    // Asks the rules again at each call, so a check after a claim reads the present record. The
    // tests dereference it only once progress has been added.
    std::shared_ptr<BearFishSaveRecord> Progress() const { return Rules.GetProgressOrNull(); }

    BearFishEventLogic& Rules = GameLogic::BearFish();
    Handle<LiveOpsEventWindow_2> Window;
};

// Claims three rows in two steps and follows the counters of pending flights and pending stage
// clears down to zero. The rules move to stage 2 at the third claim, but the window must stay on
// stage 1 until the last flight lands.
TEST_F(BearFishBoard, AStageClearWaitsForTheLastOfSeveralFlightsAndPlaysOnce) {
    FinishStageOne();
    OpenBoard();
    ASSERT_EQ(Window->MissionCells().size(), 3u);
    ClickRow(Window, 0);
    // The gap staggers the flights: the first reward lands alone, and the clear must not be
    // released by it.
    RunFor(0.2f);
    ClickRow(Window, 1);
    ClickRow(Window, 2);
    // The rules cleared the stage in the third claim; the window holds it back until the fish have landed.
    EXPECT_EQ(Progress()->CurrentStage, 2);
    EXPECT_EQ(Window->PendingFlightCount(), 3);
    EXPECT_EQ(Window->PendingStageClearCount(), 1);
    EXPECT_EQ(Window->DisplayedStage(), 1);
    // A full refresh meanwhile replaces the rows; the fish fly on with their own copies.
    Window->HandleStageTabClicked(2);
    EXPECT_EQ(FlyingCopies(Window), 3);
    // The first flight is now 0.9 seconds old and has landed, while the other two are 0.7 seconds
    // old and still flying. A change to the flight's length outside that range breaks the counts
    // below.
    RunFor(0.7f);
    EXPECT_EQ(Window->PendingFlightCount(), 2);
    EXPECT_EQ(Window->PendingStageClearCount(), 1);
    RunFor(1.0f);
    EXPECT_EQ(Window->PendingFlightCount(), 0);
    EXPECT_EQ(Window->PendingStageClearCount(), 0);
    EXPECT_EQ(FlyingCopies(Window), 0);
    EXPECT_EQ(Window->DisplayedStage(), 2);
    // Boxes and tabs are indexed from 0, so index 0 belongs to stage 1, the stage just cleared.
    const auto& box = *Window->StageBoxes()[0];
    EXPECT_TRUE(box.IsSlotActive(0) && box.IsSlotActive(1) && box.IsSlotActive(2));
    EXPECT_TRUE(box.Object().Find("ClaimedObject")->IsActiveSelf());
    EXPECT_TRUE(Window->StageTabs()[0]->Object().Find("ClearedObject")->IsActiveSelf());
}

TEST_F(BearFishBoard, HidingDuringAFlightDropsItsCopyAndTheWaitingClearAndTheSaveShowsAtTheNextShow) {
    FinishStageOne();
    OpenBoard();
    for (int row = 0; row < 3; ++row) ClickRow(Window, row);
    // Short enough that the three flights are still in the air when the window goes.
    RunFor(0.2f);
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent2, false));
    // Longer than the rest of any of the flights, so a landing or a stage clear that survived the
    // hide would show itself here. The window is still read through its handle after leaving the
    // stack.
    RunFor(1.5f);
    EXPECT_EQ(FlyingCopies(Window), 0);
    EXPECT_EQ(Window->PendingStageClearCount(), 0);
    // A box caught in the middle of a punch would keep a scale other than 1 into the next showing.
    EXPECT_FLOAT_EQ(Window->StageBoxes()[0]->BoxRect()->Object().LocalScale().x, 1);

    OpenBoard();
    // The dropped clear is not replayed: the reopened window takes its stage, its claimed box and
    // its tabs from the save.
    EXPECT_EQ(Window->DisplayedStage(), 2);
    EXPECT_TRUE(Window->StageBoxes()[0]->Object().Find("ClaimedObject")->IsActiveSelf());
    EXPECT_TRUE(Window->StageTabs()[0]->Object().Find("ClearedObject")->IsActiveSelf());
    EXPECT_TRUE(Window->StageTabs()[1]->IsSelected());
}

TEST_F(BearFishBoard, AClaimAfterTheEventMovedToItsNextWeekClosesTheBoardAndClaimsNothing) {
    Rules.AddProgress(BearFishMissionType::LevelClear, 5);
    OpenBoard();
    // The clock jumps 13 days under the open window and no frame runs before the tap, so the row
    // has had no chance to refresh. The claim itself has to notice that the week is over.
    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-12-29T12:00:00Z"));
    ClickRow(Window, 0);
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent2));
    // Mission 11 is the first of stage 1, the row that was tapped with its 5 levels done.
    EXPECT_FALSE(Rules.IsMissionClaimed(11));
}

TEST_F(BearFishBoard, AShortcutWaitsUntilTheBoardHasLeftTheStack) {
    AddWindow(WindowIds::CatPlayAction);
    OpenBoard();
    // Row 2 asks for cat games and has no progress yet, so it leads to them instead of claiming.
    // It is read before the tab clicks below, which replace the rows.
    const auto& catPlayRow = Window->MissionCells().at(2);
    ASSERT_TRUE(catPlayRow->IsShortcut());
    // The second stage's rows are locked: neither claim nor shortcut.
    Window->HandleStageTabClicked(2);
    for (const auto& cell : Window->MissionCells()) EXPECT_FALSE(cell->IsShortcut() || cell->IsClaimable());
    Window->HandleStageTabClicked(1);
    ClickRow(Window, 2);
    // Right after the tap the target is not yet open: the board's own removal has to finish first,
    // which Settle waits for.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::CatPlayAction));
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent2));
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::CatPlayAction));
}

TEST_F(BearFishBoard, OpensOnTheBonusTabOnceItIsOpenAndTheBearSmilesForGood) {
    FinishStageOne();
    // These amounts come on top of stage 1's and are added before any claim, so stages 2 and 3
    // have to count progress while they are still locked.
    Rules.AddProgress(BearFishMissionType::LevelClear, 20);
    Rules.AddProgress(BearFishMissionType::CatRescue, 3);
    Rules.AddProgress(BearFishMissionType::CatPlayAction, 3);
    Rules.AddProgress(BearFishMissionType::CoinEarn, 50);
    // The tens digit is the stage and the units digit the mission in it. The order matters, since
    // a stage opens when the one before it has been claimed in full.
    for (const int mission : {11, 12, 13, 21, 22, 23, 31, 32, 33}) ASSERT_TRUE(Rules.TryClaimMissionReward(mission));
    OpenBoard();
    EXPECT_TRUE(Window->IsBonusTabSelected());
    EXPECT_TRUE(Window->BonusTab()->IsSelected());
    EXPECT_FALSE(Window->Object().Find("MissionPanel")->IsActiveSelf());
    EXPECT_EQ(Window->LastBonusState(), LiveOpsBonusQuestState::InProgress);
    const auto bear = Window->Presenter().As<MissionBoardBear>();
    ASSERT_TRUE(bear);
    EXPECT_TRUE(bear->IsHappyFaceActive());
    // The face runs on track 1, apart from the body, so the smile can loop whatever the body
    // plays.
    EXPECT_EQ(bear->Skeleton()->State()->Current(1)->AnimationName(), "face@happy_loop");
    EXPECT_TRUE(Window->FinalRewardButton()->Object().IsActiveSelf());
}

// The rows and boxes.

struct RowCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    // The values from here to HasShortcut are bound to the row; those from Progress on are what it
    // must then show and do.
    int Target;
    int Amount;
    bool IsClaimed;
    bool IsLocked;
    bool HasShortcut;
    const char* Progress;
    // The amount divided by the target, held between 0 and 1: 2 of 5 gives 0.4. A target of 0
    // gives 0 instead of a division by zero.
    float Bar;
    bool IsClaimable;
    bool IsShortcut;
};

// Borrows the board's fixture for its UI and clock, but never opens the board.
class MissionRow : public BearFishBoard, public testing::WithParamInterface<RowCase> {};

TEST_P(MissionRow, ShowsItsProgressAndTakesTheTapThatItsStateAllows) {
    const RowCase& row = GetParam();
    const auto column = Make(R"(<Column name="Rows" size="900 auto"/>)", UI().RootCanvas());
    const auto cell =
        Template::Load("UI/LiveOps/MissionBoard/MissionRow")->Instantiate<MissionBoardMissionCell>(column);
    // The callbacks add the mission's index instead of setting a flag, so a callback that ran
    // twice would give 14 and fail, not pass unnoticed as 7.
    int claimed = 0;
    int shortcuts = 0;
    cell->Bind(
        {.MissionIndex = 7,
         .TargetAmount = row.Target,
         .CurrentAmount = row.Amount,
         .IsClaimed = row.IsClaimed,
         .IsLocked = row.IsLocked,
         .RewardSprite = Sprite::Load("Art/Sprite/LiveOpsEvent/2_BearFish/spr_fish_1"),
         .IsShortcutInteractable = row.HasShortcut,
         .Title = "Clear 5 levels"},
        [&](int index) { claimed += index; }, [&](int index) { shortcuts += index; });
    Tick();
    EXPECT_EQ(cell->Object().Find("ProgressText")->GetComponent<Label>()->Text(), row.Progress);
    EXPECT_FLOAT_EQ(cell->Object().Find("ProgressBar")->GetComponent<Slider>()->Value(), row.Bar);
    EXPECT_EQ(cell->Object().Find("ClaimableObject")->IsActiveSelf(), row.IsClaimable);
    EXPECT_EQ(cell->Object().Find("ClaimedObject")->IsActiveSelf(), row.IsClaimed);
    EXPECT_EQ(cell->Object().Find("RewardIcon")->GetComponent<Image>()->IsEnabled(), !row.IsClaimed);
    EXPECT_EQ(cell->Object().Find("CellButton")->GetComponent<Button>()->IsInteractable(),
              row.IsClaimable || row.IsShortcut);
    // The handler is called even when the button is off, so the cell itself must refuse the tap on
    // a claimed or locked row.
    cell->HandleCellClicked();
    EXPECT_EQ(claimed, row.IsClaimable ? 7 : 0);
    EXPECT_EQ(shortcuts, row.IsShortcut ? 7 : 0);
}

// An amount beyond the target is capped, so 8 of 5 reads "5/5", and one below zero reads as 0. The
// first case also has a shortcut, yet claiming wins over it. A locked row takes no tap although it
// is done, and a target of 0 counts as reached.
INSTANTIATE_TEST_SUITE_P(
    States, MissionRow,
    testing::Values(RowCase{"PastItsTarget", 5, 8, false, false, true, "5/5", 1, true, false},
                    RowCase{"DoneOnAStageNotYetOpen", 5, 8, false, true, true, "5/5", 1, false, false},
                    RowCase{"Claimed", 5, 5, true, false, true, "5/5", 1, false, false},
                    RowCase{"UnderWayWithAShortcut", 5, 2, false, false, true, "2/5", 0.4f, false, true},
                    RowCase{"UnderWayWithNoShortcut", 5, 2, false, false, false, "2/5", 0.4f, false, false},
                    RowCase{"BelowNothing", 5, -3, false, false, false, "0/5", 0, false, false},
                    RowCase{"WithNoTarget", 0, 0, false, false, false, "0/0", 0, true, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// Checks a box on its own: an amount of 0 leaves the text empty, slots out of range are ignored,
// and a punch must always leave the scale at 1.
TEST_F(BearFishBoard, ABoxPunchesOnlyAboveItsSizeAndAStopPutsItBack) {
    const auto box =
        Template::Load("UI/LiveOps/MissionBoard/StageBox")->Instantiate<MissionBoardStageBox>(UI().RootCanvas());
    box->Bind(1, {GameItemType::Coin, 0});
    EXPECT_EQ(TextOf("RewardCell/AmountText"), "");
    // Neither -1 nor 4 names a slot; both calls must pass without effect. Slot 1 is the second
    // one, as slots count from 0.
    box->SetSlotActive(-1, true);
    box->SetSlotActive(4, true);
    box->SetSlotActive(1, true);
    EXPECT_FALSE(box->IsSlotActive(0));
    EXPECT_TRUE(box->IsSlotActive(1));
    // A peak of 1 is the box's own size, so there is nothing to animate and the scale stays put.
    box->PlayPunch(1, 0.25f);
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(box->BoxRect()->Object().LocalScale().x, 1);
    box->PlayPunch(1.3f, 0.25f);
    RunFor(0.05f);
    EXPECT_NE(box->BoxRect()->Object().LocalScale().x, 1);
    // Stopped 0.05 seconds into a punch of 0.25, the box must be back at its size at once, without
    // waiting for a frame.
    box->KillTweens();
    EXPECT_FLOAT_EQ(box->BoxRect()->Object().LocalScale().x, 1);
    // Runs past the punch's full length, so a tween that outlived the stop would move the box
    // again.
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(box->BoxRect()->Object().LocalScale().x, 1);
}

// The otters.

class OtterParty : public MissionBoardTest {
protected:
    OtterParty() : MissionBoardTest("2026-06-10T12:00:00Z", 6) {}

    // Fetches the presenter together with the window, so that both handles belong to the same
    // showing after a reopen.
    void OpenBoard() {
        Window = Open<LiveOpsEventWindow_6>(WindowIds::LiveOpsEvent6);
        ASSERT_TRUE(Window);
        Otters = Window->Presenter().As<MissionBoardOtters>();
        ASSERT_TRUE(Otters);
    }
    // Works on the rules alone, with no row tapped. An open board has to notice the claims by
    // itself, and a board opened later finds them in the save. Call it in stage order.
    void ClaimStage(int stage) {
        for (const auto* mission : Rules.GetMissions(stage)) {
            Rules.AddProgress(mission->MissionType, mission->TargetAmount);
            ASSERT_TRUE(Rules.TryClaimMissionReward(mission->Index));
        }
    }
    SkeletonGraphic& Otter(int index) const { return *Otters->Otters().at(index); }
    // Track 0 carries the claps, the dance and the bow. The entry is empty when nothing plays
    // there, so check it before reading it where that can happen.
    TrackEntryPtr Body(int index) const { return Otter(index).State()->Current(0); }

    OtterClapPartyEventLogic& Rules = GameLogic::OtterClapParty();
    Handle<LiveOpsEventWindow_6> Window;
    Handle<MissionBoardOtters> Otters;
};

TEST_F(OtterParty, EachClearedStageBringsAnOtterWhoJoinsTheDanceInStep) {
    OpenBoard();
    // One otter is there from the start and each cleared stage adds one, so otter 1 stands for
    // stage 1 and otter 2 for stage 2.
    EXPECT_TRUE(Otter(0).Object().IsActive());
    EXPECT_FALSE(Otter(1).Object().IsActive());
    ClaimStage(1);
    // Held until the last shell lands; meanwhile the sequence holds the claps back.
    RunFor(1.1f);
    EXPECT_TRUE(Otters->IsStageClearSequencePlaying());
    EXPECT_TRUE(Otter(1).Object().IsActive());
    RunFor(0.5f);
    ClaimStage(2);
    RunFor(1.1f);
    ASSERT_TRUE(Otter(2).Object().IsActive());
    // The stage clear's four claps, then the dance again, all three in step.
    RunFor(3);
    EXPECT_FALSE(Otters->IsStageClearSequencePlaying());
    for (int otter = 0; otter < 3; ++otter) {
        ASSERT_TRUE(Body(otter));
        EXPECT_EQ(Body(otter)->AnimationName(), "behavior@action_loop");
        // The otters arrive at different moments, so equal names are not enough: their loop times
        // must also agree with the first otter's to within 0.02 seconds.
        EXPECT_NEAR(Body(otter)->AnimationTime(), Body(0)->AnimationTime(), 0.02f);
    }
}

TEST_F(OtterParty, ARowWhoseFeatureIsClosedShowsWhatOpensItAndKeepsTheBoard) {
    OpenBoard();
    // The workshop waits for region 5 in the fixture's table. The row still takes taps, but its
    // tap explains the condition in a message instead of closing the board and leading away.
    const auto& upgradeRow = Window->MissionCells().at(2);
    ASSERT_TRUE(upgradeRow->IsShortcut());
    ClickRow(Window, 2);
    RunFor(0.5f);
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::LiveOpsEvent6));
    EXPECT_FALSE(TextOf("SystemMessageWindow/MessageText").empty());
}

TEST_F(OtterParty, ClapsFollowEachOtherUnblendedAndTheLoopComesBackAfterTheLast) {
    OpenBoard();
    const float clap = Otter(0).Data()->FindAnimation("behavior@action_1shot")->Duration;
    // The returned length covers the whole series, three times one clap, so a caller can time what
    // follows by it.
    const float seconds = Otters->PlayOtterClapAnimation(3, false, false);
    EXPECT_FLOAT_EQ(seconds, 3 * clap);
    // Half way through the second clap. A mix duration of 0 means that it cut in without blending
    // from the first.
    RunFor(clap * 1.5f);
    EXPECT_EQ(Body(0)->AnimationName(), "behavior@action_1shot");
    EXPECT_FLOAT_EQ(Body(0)->MixDuration, 0);
    // Now 3.5 claps in, half a clap after the series ended, so the loop must have taken over
    // again.
    RunFor(clap * 2);
    EXPECT_EQ(Body(0)->AnimationName(), "behavior@action_loop");
    EXPECT_TRUE(Body(0)->Loop);
}

TEST_F(OtterParty, TheSequenceDepthIsResetAtHideAndShowAndTheBonusLoopStopsAtHide) {
    ClaimStage(1);
    ClaimStage(2);
    ClaimStage(3);
    OpenBoard();
    // With the three stages claimed before the window opens, the bonus is already running and its
    // clap loop starts with the showing.
    EXPECT_TRUE(Otters->IsBonusClapLooping());
    // Five levels fill one bonus. The first claim is followed by a second round, and the second
    // claim is the last of the day.
    Rules.AddProgress(OtterClapPartyMissionType::LevelClear, 5);
    Window->HandleBonusClaimRequested();
    Rules.AddProgress(OtterClapPartyMissionType::LevelClear, 5);
    Window->HandleBonusClaimRequested();
    // The day's last bonus plays the cycle's clear.
    EXPECT_EQ(Otters->StageClearSequenceDepth(), 1);
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent6, false));
    EXPECT_EQ(Otters->StageClearSequenceDepth(), 0);
    EXPECT_FALSE(Otters->IsBonusClapLooping());
    // Gives the interrupted sequence time to reach its end. If that end still lowered the depth,
    // it would fall below 0 and upset the next showing.
    RunFor(3);
    EXPECT_EQ(Otters->StageClearSequenceDepth(), 0);
    OpenBoard();
    EXPECT_EQ(Otters->StageClearSequenceDepth(), 0);
    EXPECT_TRUE(Otters->IsBonusClapLooping());
}

TEST_F(OtterParty, TheFinalRewardEndsInABowThatTheNextShowRestores) {
    ClaimStage(1);
    ClaimStage(2);
    ClaimStage(3);
    OpenBoard();
    Window->HandleFinalRewardClicked();
    // The claim is saved at the tap, while the bow follows within the next second.
    EXPECT_TRUE(Rules.GetProgressOrNull()->IsFinalRewardClaimed);
    EXPECT_FALSE(Otters->IsFinishPlayed());
    RunFor(1);
    EXPECT_TRUE(Otters->IsFinishPlayed());
    for (int otter = 0; otter < 3; ++otter) EXPECT_EQ(Body(otter)->AnimationName(), "behavior@finish_loop");
    Await(UI().RemoveWindow(WindowIds::LiveOpsEvent6, false));
    OpenBoard();
    // No time runs after the reopen: the bow comes from the saved claim, not from playing the
    // ending again.
    EXPECT_TRUE(Otters->IsFinishPlayed());
    EXPECT_EQ(Body(0)->AnimationName(), "behavior@finish_loop");
}

}  // namespace
}  // namespace qm
