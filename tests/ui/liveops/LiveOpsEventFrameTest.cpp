/*
 * Tests what surrounds a live event: its window's close and expiry handling, the notices shown
 * before leftover tokens are lost, the first-entry guide, and the column of doors on the main
 * screen. Small probe windows stand in for the events' own screens, so only the shared window
 * behaviour runs. Time is moved by advancing the clock and then running frames, because windows
 * and doors notice a change of period on a later refresh. Fixtures that need another calendar or
 * other unlock rules pass replacement tables to their base constructor.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/time/Clock.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/view/Display.h"
#include "engine/templates/Template.h"
#include "engine/text/Localization.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventEntryCell.h"
#include "events/frame/windows/LiveOpsEventWarnWindow.h"
#include "events/frame/windows/LiveOpsEventWindow.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "framework/core/BackActionManager.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/time/ServerTimeProvider.h"
#include "support/WindowTest.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/text/FeatureUnlockGuideText.h"

namespace qm {
namespace {

using Mode = LiveOpsEventSeasonWarnMode;
constexpr int CardShow = LiveOpsEventIds::CardShow;

/// The card show's window, which asks before its ended period takes the tokens, with nothing of its own game.
class ProbeCardShowWindow final : public LiveOpsEventWindow {
public:
    // The 4 ties the probe to the card show, whose tokens the fixture hands out and whose notice
    // is LiveOpsEventWarn4.
    ProbeCardShowWindow() : LiveOpsEventWindow(4) {}
};
QM_COMPONENT(ProbeCardShowWindow);

/// For looking at: a test run with QUILTMOOR_TEST_SCREENSHOTS set leaves the picture in that folder.
void SaveScreenshot(std::string_view name) {
    // getenv gives null when the variable is unset, so an ordinary run writes no picture.
    if (const char* folder = std::getenv("QUILTMOOR_TEST_SCREENSHOTS"))
        Display::SaveScreenshot(std::filesystem::path(folder) / name);
}

/// The fish merge's window, which shows its guide by itself the first time.
class ProbeFishMergeWindow final : public LiveOpsEventWindow {
public:
    ProbeFishMergeWindow() : LiveOpsEventWindow(3) {}
};
QM_COMPONENT(ProbeFishMergeWindow);

LiveOpsEventLogic& Events() {
    return GameLogic::LiveOpsEvent();
}

// Measured against server time, the time left also gives EndPeriod the exact distance it has to
// jump.
TimeSpan RemainingOf(int eventIndex) {
    return Events().GetRemainingTime(eventIndex, ServerTimeProvider::UtcNow());
}

/// On 10 June 2026 the card show runs in slot 1; the player holds three of its wands.
class EventFrame : public WindowTest {
protected:
    // The slot is opened and the event synced before the tokens are added. The watch comes last,
    // so the three starting tokens are not counted in _tokenEvents.
    EventFrame() {
        FeatureUnlockLogic::OpenForRun(FeatureType::LiveOpsEventSlot1);
        AddWindow(WindowIds::LiveOpsEvent4,
                  R"(<ProbeCardShowWindow><Button name="CloseButton" size="120"/>
                       <Label name="RemainingTimeText"/></ProbeCardShowWindow>)");
        Events().SyncOnEntry(CardShow);
        Events().AddTokenFromPurchase(CardShow, 3);
        _tokenWatch = Events().OnTokenChanged.Watch([this](int) { ++_tokenEvents; });
    }

    Handle<ProbeCardShowWindow> OpenEvent() { return Open<ProbeCardShowWindow>(WindowIds::LiveOpsEvent4); }
    // Jumps one second past the end, then runs 0.6 seconds of frames so that an open window can
    // notice the expiry. Advancing the clock alone would leave the window as it was.
    void EndPeriod() {
        Clock::Advance(RemainingOf(CardShow) + TimeSpan::FromSeconds(1));
        RunFor(0.6f);
    }
    // Also usable after the notice has closed: the tests read its subscriber count then, to see
    // that the listener is gone.
    Handle<LiveOpsEventWarnWindow> Warn() const {
        return UI().GetWindow(WindowIds::LiveOpsEventWarn4).As<LiveOpsEventWarnWindow>();
    }
    static bool IsOnTop(const char* windowId) { return UI().GetTopWindowId() == windowId; }

    // Counts token change notifications of whichever event raised them, since the callback ignores
    // its argument. A test sets it to 0 just before the step it measures.
    int _tokenEvents = 0;
    Subscription _tokenWatch;
};

TEST_F(EventFrame, ARunningEventClosesAtOnceWithItsTokens) {
    const auto window = OpenEvent();
    // With days left the text contains "d "; once the period is over the same label reads
    // "Finished".
    EXPECT_THAT(window->Object().Find("RemainingTimeText")->GetComponent<Label>()->Text(), testing::HasSubstr("d "));
    window->HandleCloseClicked();
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent4));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEventWarn4));
    EXPECT_EQ(Events().GetTokenAmount(CardShow), 3);
}

TEST_F(EventFrame, AfterThePeriodTheCloseAsksEachTimeAndOneExitClosesOnceAndClearsTheTokens) {
    const auto window = OpenEvent();
    EndPeriod();
    EXPECT_TRUE(window->IsPeriodExpired());
    EXPECT_EQ(window->Object().Find("RemainingTimeText")->GetComponent<Label>()->Text(), "Finished");

    window->HandleCloseClicked();
    Settle();
    ASSERT_TRUE(IsOnTop(WindowIds::LiveOpsEventWarn4));
    EXPECT_EQ(TextOf("TokenAmountText"), "3");
    // The event window listens for the exit while the notice is up. Exactly one subscriber
    // matters, because a second would run the exit handling twice.
    EXPECT_EQ(Warn()->OnExitConfirmed.SubscriberCount(), 1u);

    // Stay: the warn window goes and takes its listener with it; the event window and the tokens stay.
    Warn()->HandleStayClicked();
    Settle();
    EXPECT_TRUE(IsOnTop(WindowIds::LiveOpsEvent4));
    EXPECT_EQ(Events().GetTokenAmount(CardShow), 3);
    EXPECT_EQ(Warn()->OnExitConfirmed.SubscriberCount(), 0u) << "a later showing must not reach this window";

    // The same window is shown again for the second close, and listened to once.
    window->HandleCloseClicked();
    Settle();
    ASSERT_TRUE(IsOnTop(WindowIds::LiveOpsEventWarn4));
    EXPECT_EQ(Warn()->OnExitConfirmed.SubscriberCount(), 1u);

    // Reset here so that the final count covers the confirmed exit alone: taking all three tokens
    // must raise one notification, not one per token.
    _tokenEvents = 0;
    Warn()->HandleExitClicked();
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent4));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEventWarn4));
    EXPECT_EQ(Events().GetTokenAmount(CardShow), 0);
    EXPECT_EQ(_tokenEvents, 1);
}

TEST_F(EventFrame, TheBackKeyOnTheNoticeStaysInTheEventWithItsTokens) {
    const auto window = OpenEvent();
    EndPeriod();
    window->HandleCloseClicked();
    Settle();
    ASSERT_TRUE(IsOnTop(WindowIds::LiveOpsEventWarn4));

    // The hardware back key must end like the Stay button: notice closed, event window on top,
    // three tokens kept and no listener left behind.
    EXPECT_TRUE(BackActionManager::RequestBackAction(BackActionSource::HardwareBack));
    Settle();
    EXPECT_TRUE(IsOnTop(WindowIds::LiveOpsEvent4));
    EXPECT_EQ(Events().GetTokenAmount(CardShow), 3);
    EXPECT_EQ(Warn()->OnExitConfirmed.SubscriberCount(), 0u);
}

TEST_F(EventFrame, AfterThePeriodAnEventAlreadyCompletedClosesAtOnce) {
    // The three tokens are still held here, so it is the completed mark, not an empty balance,
    // that lets the window close without asking.
    Events().MarkEventCompleted(CardShow);
    const auto window = OpenEvent();
    EndPeriod();
    window->HandleCloseClicked();
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent4));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEventWarn4));
}

TEST_F(EventFrame, TheExpiryIsForgottenAtEveryShow) {
    const auto window = OpenEvent();
    EndPeriod();
    ASSERT_TRUE(window->IsPeriodExpired());
    window->HandleCloseClicked();
    Settle();
    Warn()->HandleExitClicked();
    Settle();
    // Back before the end, as after a clock that was set wrong: the show looks afresh.
    Clock::Advance(TimeSpan::FromHours(-1));
    // EndPeriod stopped about a second past the end, so going back an hour lands well inside the
    // period. An expiry flag kept from the first showing would still read true here.
    const auto again = OpenEvent();
    EXPECT_FALSE(again->IsPeriodExpired());
}

TEST_F(EventFrame, EachTokenWarnWindowNamesItsOwnEventAndShowsTheAmount) {
    const std::pair<const char*, const char*> windows[] = {{WindowIds::LiveOpsEventWarn1, "Litter Dig"},
                                                           {WindowIds::LiveOpsEventWarn3, "Fish Merge"},
                                                           {WindowIds::LiveOpsEventWarn4, "Card Show"}};
    for (const auto& [id, title] : windows) {
        const auto warn = Open<LiveOpsEventWarnWindow>(id);
        ASSERT_TRUE(warn) << id;
        const auto text = [&warn](std::string_view name) {
            return warn->Object().Find(name)->GetComponent<Label>()->Text();
        };
        // A negative amount is shown as 0; 12 then proves that the label follows later calls as
        // well.
        warn->SetTokenAmount(-5);
        EXPECT_EQ(text("TokenAmountText"), "0");
        warn->SetTokenAmount(12);
        EXPECT_EQ(text("TokenAmountText"), "12");
        EXPECT_THAT(text("TitleText"), testing::HasSubstr(title));
        RunFor(0.5f);
        SaveScreenshot(fmt::format("{}.png", id));
        warn->HandleStayClicked();
        Settle();
    }
    Localization::SetLanguage("Korean");
    // This notice was already shown in English by the loop, so opening it again must rebuild its
    // title in the new language, with the object particle that fits the event's name.
    const auto warn = Open<LiveOpsEventWarnWindow>(WindowIds::LiveOpsEventWarn1);
    warn->SetTokenAmount(12);
    EXPECT_THAT(warn->Object().Find("TitleText")->GetComponent<Label>()->Text(), testing::HasSubstr("모래 보물찾기를"));
    RunFor(0.5f);
    SaveScreenshot("LiveOpsEventWarnWindow_1-ko.png");
}

TEST_F(EventFrame, TheGuideShowsItselfOnceAnInstallAndTheCardShowOnlyFromItsButton) {
    // Both events get guide content, so the card show opening without a guide below is its own
    // behaviour and not for want of something to show.
    for (const int event : {3, 4}) {
        AddWindow(
            fmt::format("LiveOpsEventGuideWindow_{}", event),
            R"(<Guide term="UI/LiveOpsEvent/3/Title"><GuideStep icon="UI/Icons/Gem" term="UI/LiveOpsEvent/3/Title"/></Guide>)");
    }
    AddWindow(WindowIds::LiveOpsEvent3, "<ProbeFishMergeWindow/>");
    Open<ProbeFishMergeWindow>(WindowIds::LiveOpsEvent3);
    EXPECT_TRUE(IsOnTop(WindowIds::Guide));
    EXPECT_TRUE(FirstEntryGuide::HasConsumed("HasShownLiveOpsEventGuide_3"));
    // Clearing the stack and opening again separates "once an install" from "once per showing":
    // the consumed key has to outlast the closed window.
    Await(UI().Clear());
    Settle();
    Open<ProbeFishMergeWindow>(WindowIds::LiveOpsEvent3);
    EXPECT_TRUE(IsOnTop(WindowIds::LiveOpsEvent3)) << "once an install";
    Await(UI().Clear());
    Settle();

    const auto cardShow = OpenEvent();
    EXPECT_TRUE(IsOnTop(WindowIds::LiveOpsEvent4));
    // The key stays unconsumed because nothing was shown automatically; the guide button opens the
    // guide regardless.
    EXPECT_FALSE(FirstEntryGuide::HasConsumed("HasShownLiveOpsEventGuide_4"));
    cardShow->HandleGuideClicked();
    Settle();
    EXPECT_TRUE(IsOnTop(WindowIds::Guide));
}

/// Warn window 5, as the main screen and the pinball's window fill it.
class SeasonWarn : public WindowTest {
protected:
    Handle<LiveOpsEventSeasonWarnWindow> OpenWarn() {
        return Open<LiveOpsEventSeasonWarnWindow>(WindowIds::LiveOpsEventWarn5);
    }
    static bool StayShows() { return Named("StayButton")->IsActiveSelf(); }
    // Gives an empty string when no sprite is set, so a missing icon shows up as a failed
    // comparison instead of a null dereference.
    static std::string IconPath() {
        const auto sprite = Get<Image>("ItemIconImage")->Sprite();
        return sprite ? sprite->Name : "";
    }
};

TEST_F(SeasonWarn, EachModeShowsItsCurrencyTextsAndButtons) {
    const auto warn = OpenWarn();

    // The second argument counts the event's own tokens and the third the season currency. A
    // closed shop shows the season amount, so 40 appears although 3 event tokens are passed too.
    warn->SetMode(Mode::ShopClosed, 3, 40, TimeSpan::Zero());
    EXPECT_EQ(TextOf("AmountText"), "40");
    EXPECT_EQ(IconPath(), "Art/Sprite/Item/spr_item_live_ops_season_token_5");
    EXPECT_EQ(TextOf("TitleText"), "The shop has closed");
    EXPECT_THAT(TextOf("MessageText"), testing::HasSubstr("every Seashell"));
    EXPECT_EQ(TextOf("ExitButtonText"), "OK");
    EXPECT_FALSE(StayShows());

    // With no event tokens left, the notice falls back to the season amount, 40, and its message
    // leaves out the Beach Ball.
    warn->SetMode(Mode::ExitDuringCarryover, 0, 40, TimeSpan::FromHours(5));
    EXPECT_EQ(TextOf("AmountText"), "40");
    EXPECT_THAT(TextOf("MessageText"), testing::Not(testing::HasSubstr("Beach Ball")));
    EXPECT_TRUE(StayShows());

    // With 2 event tokens left they take over the amount and the icon, and the message names both
    // currencies.
    warn->SetMode(Mode::ExitDuringCarryover, 2, 40, TimeSpan::FromHours(5));
    EXPECT_EQ(TextOf("AmountText"), "2");
    EXPECT_EQ(IconPath(), "Art/Sprite/Item/spr_item_live_ops_token_5");
    EXPECT_THAT(TextOf("MessageText"),
                testing::AllOf(testing::HasSubstr("Beach Ball"), testing::HasSubstr("Seashell")));
    EXPECT_EQ(TextOf("ExitButtonText"), "Leave");
}

TEST_F(SeasonWarn, TheReusedWindowUndoesAnEarlierShopClosed) {
    const auto warn = OpenWarn();
    warn->SetMode(Mode::ShopClosed, 0, 40, TimeSpan::Zero());
    warn->HandleExitClicked();
    Settle();

    const auto again = OpenWarn();
    // The rest of the test depends on getting the same instance back; a fresh window would have
    // nothing to undo.
    ASSERT_EQ(again, warn);
    // Setting amounts without a mode must bring back the Stay button, the title and the "Leave"
    // text that ShopClosed changed. The -4 is shown as 0, and the 40 does not take its place.
    again->SetRemainingAmounts(-4, 40);
    EXPECT_TRUE(StayShows());
    EXPECT_EQ(TextOf("TitleText"), "Leave Summer Pinball?");
    EXPECT_EQ(TextOf("ExitButtonText"), "Leave");
    EXPECT_EQ(TextOf("AmountText"), "0");
}

TEST_F(SeasonWarn, KoreanParticlesFollowTheNames) {
    // The language is set before the window opens. The expected text includes the subject
    // particle, which in Korean depends on whether the name ends in a consonant.
    Localization::SetLanguage("Korean");
    OpenWarn()->SetMode(Mode::ShopClosed, 0, 40, TimeSpan::Zero());
    EXPECT_THAT(TextOf("MessageText"), testing::HasSubstr("조개껍데기가"));
}

/// The main screen's doors, over the shipped calendar, with their group laid on the root canvas.
class EntryCells : public WindowTest {
protected:
    // Derived fixtures hand in table texts that replace the shipped ones. The red dot nodes are
    // set up here, before a test builds its group of doors.
    explicit EntryCells(TableTexts tables = {}) : WindowTest(std::move(tables)) {
        LiveOpsRedDotService::InitializeRuntimeNodes();
    }

    Handle<LiveOpsEventEntryCellGroup> MakeGroup() {
        const auto group = Make(
            R"(<Column name="Doors"><LiveOpsEventEntryCellGroup cellPrefab="UI/LiveOps/LiveOpsEventEntry" cellRoot="."/></Column>)",
            UI().RootCanvas());
        const auto component = group->GetComponent<LiveOpsEventEntryCellGroup>();
        // The group is initialized by hand and given one tick, so its doors can be read as soon as
        // this returns.
        component->OnInitialize();
        Tick();
        return component;
    }
    /// The shown doors' events, from the top down.
    static std::vector<int> Shown(const LiveOpsEventEntryCellGroup& group) {
        // ActiveCells need not be in screen order, so each active cell is paired with its sibling
        // index and sorted by it. Pairs (1, 4), (0, 5), (2, 6) become 5, 4, 6.
        std::vector<std::pair<int, int>> placed;
        for (const auto& cell : group.ActiveCells()) {
            if (cell->Object().IsActiveSelf()) placed.emplace_back(cell->Object().SiblingIndex(), cell->EventIndex());
        }
        std::ranges::sort(placed);
        std::vector<int> events;
        for (const auto& [place, event] : placed) events.push_back(event);
        return events;
    }
    // Opens all three slots for this run without touching the table. Called after MakeGroup, it
    // shows that an existing group picks up the change at its next refresh.
    static void OpenSlots() {
        for (const auto slot :
             {FeatureType::LiveOpsEventSlot1, FeatureType::LiveOpsEventSlot2, FeatureType::LiveOpsEventSlot3})
            FeatureUnlockLogic::OpenForRun(slot);
    }
};

/// Every slot still waits for its screens here.
class SlotsClosedForConstruction : public EntryCells {
protected:
    // A required level of 100000 is what marks a slot as closed for construction. SeasonPass stays
    // open as the contrast, and LockedSlot uses level 21 to get a door that is locked but visible.
    SlotsClosedForConstruction()
        : EntryCells({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nSeasonPass,Always,0\n"
                       "LiveOpsEventSlot1,LevelReached,100000\nLiveOpsEventSlot2,LevelReached,100000\n"
                       "LiveOpsEventSlot3,LevelReached,100000\n"}}) {}
};

TEST_F(SlotsClosedForConstruction, ASlotWaitingForItsScreensListsNothingAndIsNeverAdvertised) {
    const auto group = MakeGroup();
    EXPECT_TRUE(Shown(*group).empty());
    EXPECT_TRUE(FeatureUnlockLogic::IsClosedForConstruction(FeatureType::LiveOpsEventSlot1));
    EXPECT_FALSE(FeatureUnlockLogic::IsClosedForConstruction(FeatureType::SeasonPass));
    // Both guide texts must be empty, or a player would be told to reach level 100000.
    EXPECT_EQ(FeatureUnlockGuideText::GetUnlockRequiredMessage(FeatureType::LiveOpsEventSlot1), "");
    EXPECT_EQ(FeatureUnlockGuideText::GetUnlockGuideText(FeatureType::LiveOpsEventSlot1), "");
}

TEST_F(EntryCells, RunningEventsComeBeforeOpenShopsAndCellsAreReusedWhenTheCalendarMoves) {
    OpenSlots();
    const auto group = MakeGroup();
    // 10 June: Summer Pinball, Card Show and Otter Clap Party, in the table's order.
    EXPECT_THAT(Shown(*group), testing::ElementsAre(5, 4, 6));

    // 27 June: Fish Merge and Otter Clap Party run; only the pinball's shop is left, dimmed, and comes last.
    Clock::Advance(*DateTime::TryParseUtc("2026-06-27T12:00:00Z") - Clock::UtcNow());
    // Doors refresh about once a second, so 1.1 seconds covers one refresh after the clock moves.
    RunFor(1.1f);
    EXPECT_THAT(Shown(*group), testing::ElementsAre(6, 3, 5));
    // Looks the door up by its event through a projection. The handle is kept so that the language
    // check further down reads this same door.
    const auto shop = *std::ranges::find(group->ActiveCells(), 5, &LiveOpsEventEntryCell::EventIndex);
    EXPECT_TRUE(shop->IsCarryoverShop());
    EXPECT_TRUE(shop->Object().Find("CarryoverDimObject")->IsActiveSelf());
    EXPECT_EQ(shop->Object().Find("CarryoverBadgeText")->GetComponent<Label>()->Text(), "Shop");
    EXPECT_EQ(shop->Object().Find("EntryButton/Disc/IconImage")->GetComponent<Image>()->Sprite()->Name,
              "Art/Sprite/LiveOpsEvent/5_SummerPinball/spr_icon_shop");
    EXPECT_EQ(group->ActiveCells().size(), 3u) << "the card show's door went back to the pool and came out again";

    // A change of language reaches the badge within a second, as it does the time.
    Localization::SetLanguage("Korean");
    RunFor(1.1f);
    EXPECT_EQ(shop->Object().Find("CarryoverBadgeText")->GetComponent<Label>()->Text(), "상점");
}

TEST_F(SlotsClosedForConstruction, AnEmptyRowLeavesNoGapInTheColumnOfDoors) {
    // "Below" sits directly after the group's column, so its position reveals whether an empty
    // "Doors" still takes up height or spacing.
    const auto column = Make(
        R"(<Column name="Entries" size="140 auto" spacing="26">
             <Column name="Doors" size="140 auto" spacing="26">
               <LiveOpsEventEntryCellGroup cellPrefab="UI/LiveOps/LiveOpsEventEntry" cellRoot="."/>
             </Column>
             <Object name="Below" size="140 100"/>
           </Column>)",
        UI().RootCanvas());
    const auto group = column->Find("Doors")->GetComponent<LiveOpsEventEntryCellGroup>();
    group->OnInitialize();
    Tick();
    // The top edge of each, in the column's own units.
    const auto topOf = [&](std::string_view name) {
        // The middle of the top edge is taken from the object's own space to the world and back
        // into the column's, so that edges of different objects can be compared.
        const UIRect& rect = *UIRect::Of(*column->Find(name));
        return column->InverseTransformPoint(rect.Object().TransformPoint(Vec2(0, rect.LocalRect().Max.y))).y;
    };
    // Evaluated anew at each call, because the column's height is automatic and changes when the
    // doors appear.
    const auto columnTop = [&] { return UIRect::Of(*column)->LocalRect().Max.y; };
    ASSERT_TRUE(Shown(*group).empty());
    EXPECT_FLOAT_EQ(topOf("Below"), columnTop()) << "nothing listed, so nothing stands above";

    OpenSlots();
    RunFor(1.1f);
    ASSERT_THAT(Shown(*group), testing::ElementsAre(5, 4, 6));
    const float doors = UIRect::Of(*column->Find("Doors"))->Height();
    EXPECT_FLOAT_EQ(topOf("Doors"), columnTop());
    // The distance from one top edge to the next is the height of the doors plus one spacing of
    // 26; doors 300 high would put "Below" 326 lower.
    EXPECT_FLOAT_EQ(topOf("Doors") - topOf("Below"), doors + 26);
}

/// Two periods of the dig overlap on 10 June, which the loader reports as a fault of the calendar.
class OverlappingPeriods : public EntryCells {
protected:
    // Both rows give event 1 in slot 1, and they overlap from 8 to 12 June, so the test's date
    // falls within each.
    OverlappingPeriods()
        : EntryCells({{"data_live_ops_event_period",
                       "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
                       "1,1,1,2026-06-01 00:00,2026-06-12 00:00,\n"
                       "2,1,1,2026-06-08 00:00,2026-06-15 00:00,\n"}}) {}
};

TEST_F(OverlappingPeriods, TwoPeriodsOfOneEventMakeOneDoor) {
    // The logged error must name event 1. The door count below is then taken on that same faulty
    // calendar, where listing by period would give two doors.
    EXPECT_TRUE(TestLog::TakeError("LiveOpsEventIndex=1"));
    OpenSlots();
    EXPECT_THAT(Shown(*MakeGroup()), testing::ElementsAre(1));
}

/// Slot 1 opens at level 21 here, as it will; the player is at level 5.
class LockedSlot : public EntryCells {
protected:
    LockedSlot()
        : EntryCells({{"data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nSeasonPass,Always,0\n"
                       "LiveOpsEventSlot1,LevelReached,21\nLiveOpsEventSlot2,LevelReached,100000\n"
                       "LiveOpsEventSlot3,LevelReached,100000\n"}}) {
        // Level 5 is short of the 21 that slot 1 asks for, which leaves its door visible but
        // blocked.
        Save().SetLevel(5);
    }
};

TEST_F(LockedSlot, ALockedDoorSaysAtWhichLevelItOpensAndNeitherOpensNorCounts) {
    // Registers a window for the card show, so that its absence from the stack at the end means
    // the locked door did not open it.
    AddWindow(WindowIds::LiveOpsEvent4);
    const auto group = MakeGroup();
    // Slots 2 and 3 are closed for construction and list nothing, which leaves the card show of
    // slot 1 as the only door.
    ASSERT_THAT(Shown(*group), testing::ElementsAre(4));
    const auto cell = group->ActiveCells().front();
    EXPECT_TRUE(cell->Object().Find("BlockObject")->IsActiveSelf());

    cell->HandleEntryClicked();
    Settle();
    // Reaching level 21 means clearing level 20, so the message names one less than the table's
    // value.
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), "Clear level 20 to unlock this.");
    RunFor(0.5f);
    SaveScreenshot("locked-cell.png");

    Localization::SetLanguage("Korean");
    // Leaves time between the two messages, and more than the second a door takes to show its
    // remaining time in the new language.
    RunFor(3.5f);
    cell->HandleEntryClicked();
    RunFor(0.5f);
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), "레벨 20까지 깨면 열려요.");
    EXPECT_THAT(TextOf("RemainingTimeText"), testing::HasSubstr("일"));
    SaveScreenshot("locked-cell-ko.png");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::LiveOpsEvent4));
    // No record at all is as good as one without participation: tapping a locked door must not
    // count as joining the event.
    const auto record = Events().GetLiveOpsSaveDataForEvent(CardShow);
    EXPECT_TRUE(!record || !record->HasParticipated);
}

}  // namespace
}  // namespace qm
