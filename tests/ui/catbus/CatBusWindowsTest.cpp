/*
 * Plays the cat bus through its windows: seating and departing, the trip under way, the claim, the
 * extra bus, the list of missing cats, rescue, and the result and warning windows. Tests click
 * named objects, then check the window's cells together with the save, the CatBusLogic state and
 * the recorded analytics. Trip state is worked out from the epoch seconds of CatBusClock, so tests
 * either write departure times into the save or move the clock. A window catches up only when
 * frames run, which is why waits follow clicks and clock changes.
 */
#include <gtest/gtest.h>

#include "core/time/Clock.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/render/view/Screen.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/text/TextLayout.h"
#include "framework/core/SceneServices.h"
#include "support/RecordedAnalytics.h"
#include "support/WindowTest.h"
#include "town/bubbles/WorldBubble.h"
#include "town/bus/CatBusSystem.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cells/GameItemCell.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/catbus/CatBusDepartWarnWindow.h"
#include "ui/windows/catbus/CatBusMissingCell.h"
#include "ui/windows/catbus/CatBusMissingListWindow.h"
#include "ui/windows/catbus/CatBusResultWindow.h"
#include "ui/windows/catbus/CatBusTripCells.h"
#include "ui/windows/catbus/CatBusTripIconCell.h"
#include "ui/windows/catbus/CatBusTripWindow.h"
#include "ui/windows/catbus/CatBusWindow.h"

namespace qm {
namespace {

// The index also gives a cat its id number in the fixture and its seat in PutOnBus, so the order
// matters: the first five are the ones that can ride there.
constexpr const char* Names[] = {"Ash", "Bun", "Clove", "Dot", "Elm", "Fig", "Gus"};

/// A player at the bus stop's region with seven cats, Bun and Fig their favourites, and the bus's town system.
class CatBusWindows : public WindowTest {
protected:
    CatBusWindows() {
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
        for (int i = 0; i < 7; ++i) GiveCat(Names[i], 1000 + i, i == 1 || i == 5);
        // Spends the first-entry flag beforehand, so the bus guide does not open over the windows
        // under test.
        FirstEntryGuide::TryConsume("HasShownCatBusGuide");
        // The bus system has to exist and have had a frame before Boarding() is used, as that
        // helper dereferences the service it looks up.
        Make("<CatBusSystem/>");
        Tick();
        Open(WindowIds::Main);
        Analytics = RecordedAnalytics::Install();
    }

    static std::shared_ptr<CatSaveRecord> GiveCat(std::string id, int catId = 1000, bool isFavorite = false) {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(catId));
        cat->EnsureDefaults();
        // The id is copied here and moved on the next line; swapping the two would leave the
        // instance id with a moved-from string.
        cat->CatInstanceId = id;
        cat->CatName = std::move(id);
        cat->IsFavorite = isFavorite;
        Save().MarkDirty();
        return cat;
    }
    // Fills the missing queue directly, without a trip. The cats are not among the owned ones, and
    // sequence numbers start at 1, so lost0 is the head. A second call would repeat the same ids.
    static void AddMissing(int count) {
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<MissingCatSaveRecord>();
            record->Cat = std::make_shared<CatSaveRecord>(1000);
            record->Cat->CatInstanceId = "lost" + std::to_string(i);
            record->Cat->CatName = "Lost" + std::to_string(i);
            record->MissingSequence = i + 1;
            Save().CatBus().MissingCats().push_back(record);
        }
    }
    /// A bus of slot 0 that left `ago` seconds before now with the first five cats, of whom those marked did not
    /// come back; they are no longer among the owned cats.
    static void PutOnBus(std::int64_t ago, std::vector<bool> returned) {
        const auto& slot = Save().CatBus().Slots()[0];
        const std::int64_t now = CatBusClock::NowEpochSeconds();
        slot->DepartedAtEpochSeconds = now - ago;
        // Arrival is one trip length after departure: an `ago` of 0 leaves the whole trip ahead,
        // and one longer than the trip means the bus has arrived.
        slot->ArrivesAtEpochSeconds = now - ago + GameLogic::CatBus().GetConfig()->TripDurationSec;
        for (std::size_t i = 0; i < returned.size(); ++i) {
            auto passenger = std::make_shared<CatBusPassengerSaveRecord>();
            passenger->SeatIndex = static_cast<int>(i);
            // The lookup needs the cat to be owned still, so removing the passengers from the save
            // has to wait until the loop is done.
            passenger->Cat = Save().GetCatByInstanceId(Names[i]);
            passenger->IsReturned = returned[i];
            passenger->FlowerColor = FlowerColor::Blue;
            // Two blue flowers for each cat that came back, so two returned cats make a claim of
            // 4.
            passenger->FlowerAmount = returned[i] ? 2 : 0;
            slot->Passengers.push_back(passenger);
        }
        // Compares the shared records themselves, not their ids; the passengers' pointers keep the
        // erased cats alive.
        std::erase_if(Save().Cats(), [&](const auto& cat) {
            return std::ranges::any_of(slot->Passengers, [&](const auto& p) { return p->Cat == cat; });
        });
    }
    static ICatBusBoarding& Boarding() { return *SceneServices::TryGet<ICatBusBoarding>(); }
    static Handle<CatBusTripWindow> Trip() { return UI().GetWindow<CatBusTripWindow>(); }
    static CatBusSlotState SlotState(int slot = 0) {
        return GameLogic::CatBus().GetSlotState(Save(), slot, CatBusClock::NowEpochSeconds());
    }
    void OpenTrip(int slot = 0) {
        Open(WindowIds::CatBus);
        Click(fmt::format("CatBusWindow/Slot{}", slot));
        // A failed assert leaves only this helper; the calling test goes on.
        ASSERT_EQ(UI().GetTopWindowId(), WindowIds::CatBusTrip);
    }
    void Seat(std::initializer_list<const char*> names) {
        for (const char* name : names) Click(std::string("Candidate_") + name);
    }
    static std::vector<std::string> CandidateOrder() {
        std::vector<std::string> ids;
        for (const auto& cell : Trip()->CandidateCells()) ids.push_back(cell->CatInstanceId());
        return ids;
    }
    static bool CanDepart() { return Get<Button>("CatBusTripWindow/DepartButton")->IsInteractable(); }
    // Running frames moves the clock as well, so the total is `seconds` plus 1.1. Callers that
    // need an exact time subtract the 1.1 first. The extra second and a bit also carries the
    // windows past a once-a-second refresh.
    void PassTime(double seconds) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        RunFor(1.1f);
    }

    std::shared_ptr<RecordedAnalytics> Analytics;
};

TEST_F(CatBusWindows, BoardingSeatsByTapsFavouritesLastAndDepartsOnlyAFullBus) {
    OpenTrip();
    // Owned order is kept within both groups; Bun and Fig move behind the others because they are
    // favourites, though Bun was given second.
    EXPECT_EQ(CandidateOrder(), (std::vector<std::string>{"Ash", "Clove", "Dot", "Elm", "Gus", "Bun", "Fig"}));
    EXPECT_TRUE(Named("Candidate_Bun/FavoriteMarkRoot")->IsActiveSelf());
    EXPECT_FALSE(Named("Candidate_Ash/FavoriteMarkRoot")->IsActiveSelf());

    Seat({"Ash", "Clove", "Dot", "Elm"});
    EXPECT_EQ(TextOf("SeatCountText"), "4/5");
    EXPECT_FALSE(CanDepart()) << "a partly filled bus cannot leave";
    EXPECT_FALSE(Get<Button>("Candidate_Clove")->IsInteractable()) << "a seated cat is greyed";
    EXPECT_TRUE(Named("Candidate_Clove/SeatedMarkRoot")->IsActiveSelf());

    // Seats count from 0, so Seat1 holds Clove, the second cat tapped.
    Click("Seat1/UnseatButton");
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(0), (std::vector<std::string>{"Ash", "Dot", "Elm"}));
    EXPECT_TRUE(Get<Button>("Candidate_Clove")->IsInteractable());
    // Three cats stayed seated, so these two make five. Bun shows that a favourite can still be
    // chosen.
    Seat({"Gus", "Bun"});
    EXPECT_TRUE(CanDepart());

    Click("CatBusTripWindow/DepartButton");
    RunFor(0.5f);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatBus) << "the trip window closes on departing";
    EXPECT_EQ(SlotState(), CatBusSlotState::Running);
    const auto main = UI().GetWindow<CatBusWindow>();
    ASSERT_EQ(main->TripIconCells().size(), 1u);
    EXPECT_EQ(main->TripIconCells()[0]->BoundState(), CatBusSlotState::Running);
    // Five of the seven cats left with the bus; passengers do not count as owned while they ride.
    EXPECT_EQ(Save().Cats().size(), 2u);
    EXPECT_EQ(Analytics->Count("cat_bus_depart"), 1);
}

TEST_F(CatBusWindows, ASeatWhoseCatIsNoLongerOwnedIsFreedWhenTheBoardingFaceIsDrawn) {
    // Seats are taken through the service, before a window exists, so the clean-up can only come
    // from opening the trip.
    for (const char* name : {"Ash", "Clove", "Dot", "Elm", "Gus"}) ASSERT_TRUE(Boarding().TrySeat(0, name));
    // Gus has since been sent away; his seat would count towards a full bus that the rules refuse to send.
    std::erase_if(Save().Cats(), [](const auto& cat) { return cat->CatInstanceId == "Gus"; });

    OpenTrip();
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(0), (std::vector<std::string>{"Ash", "Clove", "Dot", "Elm"}));
    EXPECT_EQ(TextOf("SeatCountText"), "4/5");
    EXPECT_FALSE(CanDepart());
    // Fig fits only if the stale seat was really given up; the departure then shows that the rules
    // accept the five.
    Seat({"Fig"});
    Click("CatBusTripWindow/DepartButton");
    RunFor(0.5f);
    EXPECT_EQ(SlotState(), CatBusSlotState::Running);
}

TEST_F(CatBusWindows, AFullMissingQueueWarnsBeforeDepartingAndCancelKeepsTheSeats) {
    AddMissing(17);
    OpenTrip();
    Seat({"Ash", "Clove", "Dot", "Elm", "Gus"});
    Click("CatBusTripWindow/DepartButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_NE(TextOf("ConfirmWindow/DescriptionText").find('2'), std::string::npos) << "17 + 5 - 20 may be lost";
    Click("ConfirmWindow/CancelButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatBusTrip);
    // Cancelling must cost nothing: the five stay seated and the slot stays idle, so the same
    // button can be pressed again.
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(0).size(), 5u);
    EXPECT_EQ(SlotState(), CatBusSlotState::Idle);

    // The warning comes up a second time, as the earlier cancel does not count as an answer.
    Click("CatBusTripWindow/DepartButton");
    Click("ConfirmWindow/ConfirmButton");
    RunFor(0.5f);
    EXPECT_EQ(SlotState(), CatBusSlotState::Running);
    // The event also records that the player had been warned.
    EXPECT_EQ(Analytics->Last<bool>("cat_bus_depart", "warned"), true);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatBus);
}

TEST_F(CatBusWindows, OnTheWayLinesAndFlowersAppearAndATangledCatStrugglesOnlyOnceTold) {
    // Seat 1, Bun, is the one cat that will not return, and the trip starts now.
    PutOnBus(0, {true, false, true, true, true});
    OpenTrip();
    const CatBusLogic& bus = GameLogic::CatBus();
    const int duration = bus.GetConfig()->TripDurationSec;
    bool sawTangledBeforeItsLine = false;
    std::size_t lastLineCount = 0;
    for (int step = 1; step <= 10; ++step) {
        // Every step comes to a tenth of the trip once PassTime adds its 1.1 seconds.
        PassTime(duration / 10.0 - 1.1);
        // The tenth step reaches the arrival time, where the window no longer shows a trip under
        // way, so the checks stop there.
        if (SlotState() != CatBusSlotState::Running) break;
        const auto log = bus.GetRevealedTripLog(Save(), 0, CatBusClock::NowEpochSeconds());
        // Has to be an assert: the code below takes the last cell whenever the log has an entry,
        // which needs both lists to be of equal length.
        ASSERT_EQ(Trip()->LogCells().size(), log.size());
        EXPECT_GE(log.size(), lastLineCount);
        lastLineCount = log.size();
        if (!log.empty()) {
            const Rect view = BoundsOf("CatBusTripWindow/LogScrollRect");
            const Rect newest = Trip()->LogCells().back()->GetComponent<UIRect>()->ScreenBounds();
            // The newest line must lie inside the scroll view without scrolling by hand; 1 unit is
            // left for rounding.
            EXPECT_GE(newest.Min.y, view.Min.y - 1) << "the newest line shows";
            EXPECT_LE(newest.Max.y, view.Max.y + 1) << "the newest line shows";
        }
        const bool told = std::ranges::any_of(log, [](const auto& e) { return e.Kind == CatBusTripLogKind::Tangled; });
        const auto& bun = Trip()->SeatCells()[1];
        EXPECT_EQ(bun->CatInstanceId(), "Bun");
        if (bun->IsTangled() && !told) sawTangledBeforeItsLine = true;
        // Holds both ways: no struggling before the log has told of it, and none missing
        // afterwards. Otherwise the seat would give away the outcome early.
        EXPECT_EQ(bun->IsTangled(), told);
        EXPECT_FALSE(Trip()->SeatCells()[0]->IsTangled()) << "Ash comes home";
        const int flowers = bus.GetRevealedFlowers(Save(), 0, CatBusClock::NowEpochSeconds()).Total();
        // There is one cell per colour, not per flower, so the number of cells stays at 1 while
        // the total grows.
        EXPECT_EQ(Trip()->FlowerCells().size(), flowers > 0 ? 1u : 0u) << "all of them blue";
    }
    EXPECT_FALSE(sawTangledBeforeItsLine);
    // Without a single line the checks in the loop would have passed on empty lists.
    EXPECT_GT(lastLineCount, 0u);
}

TEST_F(CatBusWindows, AClaimTurnsBackToBoardingAndSaysInOneButtonHowManyWerePushedOut) {
    // The queue is already at its limit of 20, so the three cats lost on this trip push three
    // others out.
    AddMissing(20);
    PutOnBus(100000, {true, false, false, true, false});
    const auto before = Save().Currency().FlowerBlue();
    Open(WindowIds::CatBus);
    // Nothing is clicked here: the wait gives the main window time to open the arrived trip.
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::CatBusTrip) << "an arrived bus opens its trip by itself";
    EXPECT_FALSE(Named("CatBusTripWindow/AllReturnedRoot")->IsActiveSelf());
    EXPECT_EQ(Trip()->LogCells().size(),
              GameLogic::CatBus().GetRevealedTripLog(Save(), 0, CatBusClock::NowEpochSeconds()).size());

    Click("CatBusTripWindow/ClaimButton");
    RunFor(0.5f);
    // Two cats came back with two blue flowers each.
    EXPECT_EQ(Save().Currency().FlowerBlue(), before + 4);
    // The size alone stays at 20, as three join and three drop out.
    EXPECT_EQ(Save().CatBus().MissingCats().size(), 20u);
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_NE(TextOf("ConfirmWindow/DescriptionText").find('3'), std::string::npos);
    Click("ConfirmWindow/ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatBusTrip) << "the notice closes itself and nothing else";
    EXPECT_EQ(Trip()->RenderedState(), CatBusSlotState::Idle);
    // Two cats had stayed at home and two returned from the trip, which makes four to choose from.
    EXPECT_EQ(Trip()->CandidateCells().size(), 4u) << "the two who came back are there to board again";
}

TEST_F(CatBusWindows, TheMainWindowListsTheExtraBusOnlyWithThePassOrWhileItsTripRuns) {
    Open(WindowIds::CatBus);
    const auto main = UI().GetWindow<CatBusWindow>();
    EXPECT_EQ(main->TripIconCells().size(), 1u);
    EXPECT_FALSE(Named("CatBusWindow/PackageRemainingBanner")->IsActiveSelf());
    EXPECT_TRUE(Named("CatBusWindow/PaintWorkshopButton")->IsActiveSelf()) << "the dye works stands in an owned region";
    // The bubbles are hidden by shared state while the bus window is open; the end of the test
    // checks that closing gives them back.
    EXPECT_FALSE(WorldBubbleBase::AreAllBubblesVisible());

    // Adds one day of the pass. The window learns of it at its next refresh, so frames run before
    // the second bus is expected.
    GameLogic::CatBus().ExtendPackage(Save(), 1, CatBusClock::NowEpochSeconds());
    RunFor(1.1f);
    ASSERT_EQ(main->TripIconCells().size(), 2u);
    EXPECT_TRUE(Named("CatBusWindow/PackageRemainingBanner")->IsActiveSelf());
    const std::string before = TextOf("CatBusWindow/PackageRemainingText");
    // A day has 86400 seconds. The 1.1 run above and this step of 86340 leave 59 whole seconds,
    // the 00:59 expected below.
    PassTime(3600 * 23 + 59 * 60 - 1.1);
    EXPECT_NE(TextOf("CatBusWindow/PackageRemainingText"), before);
    EXPECT_EQ(TextOf("CatBusWindow/PackageRemainingText"), "00:59") << "under an hour it counts minutes and seconds";

    // The second bus must be filled and sent in the 59 seconds that the pass still has.
    for (const char* name : {"Ash", "Clove", "Dot", "Elm", "Gus"}) ASSERT_TRUE(Boarding().TrySeat(1, name));
    Await(Boarding().DepartAsync(1, false));
    // Lets the pass run out while the trip is still going: the banner goes, but the running bus
    // keeps its icon.
    PassTime(60);
    EXPECT_EQ(main->TripIconCells().size(), 2u) << "its bus is still on the way after the pass";
    EXPECT_FALSE(Named("CatBusWindow/PackageRemainingBanner")->IsActiveSelf());
    Click("CatBusWindow/CloseButton");
    EXPECT_TRUE(WorldBubbleBase::AreAllBubblesVisible()) << "the town's bubbles come back with the window gone";
}

TEST_F(CatBusWindows, TheMissingListShowsEachPlaceAndGivingUpTheHeadMakesTheNextOneHead) {
    AddMissing(3);
    // Replaces the shared rule for adoption levels by every fifth level, so the expected levels do
    // not hang on the game's tables.
    CatBusLogic::ConfigureAdoptionLevelPredicate([](int level) { return level % 5 == 0; });
    // The guard puts the shared rule back even when an assert ends the test early.
    const ScopeGuard predicate([] { CatBusLogic::ResetAdoptionLevelPredicate(); });
    // Rounds the player's level up to a multiple of five: 1 gives 5, 5 stays 5 and 6 gives 10.
    const int firstHome = (Save().Level() + 4) / 5 * 5;
    const auto homeAt = [](int level) { return "Home at level " + std::to_string(level); };
    Open(WindowIds::CatBusMissingList);
    const auto list = UI().GetWindow<CatBusMissingListWindow>();
    ASSERT_EQ(list->Cells().size(), 3u);
    EXPECT_EQ(TextOf("Missing2/OrdinalText"), "2/20 in line");
    EXPECT_TRUE(Named("Missing1/HeadHighlightRoot")->IsActiveSelf());
    EXPECT_FALSE(Named("Missing2/HeadHighlightRoot")->IsActiveSelf());
    EXPECT_EQ(TextOf("Missing1/RecoveryLevelText"), homeAt(firstHome));
    // Each place waits for the next adoption level, so the third comes two steps of five after the
    // first.
    EXPECT_EQ(TextOf("Missing3/RecoveryLevelText"), homeAt(firstHome + 10));
    EXPECT_EQ(TextOf("CurrentLevelText"), std::to_string(Save().Level()));

    Click("Missing1/AbandonButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::CatBusAbandonResult);
    EXPECT_TRUE(list->IsAbandoning());
    // The first button merely opens this window; the cat leaves the save with the second press.
    Click("CatBusAbandonResultWindow/AbandonButton");
    EXPECT_EQ(Save().CatBus().MissingCats().size(), 2u);
    EXPECT_EQ(Analytics->Last<std::string>("cat_bus_missing_removed", "reason"), "abandoned");
    Click("CatBusAbandonResultWindow/ConfirmButton");
    RunFor(0.2f);
    ASSERT_EQ(list->Cells().size(), 2u);
    // Cells are named by place, so lost1, which stood in Missing2, is now found under Missing1.
    EXPECT_EQ(list->Cells()[0]->CatInstanceId(), "lost1");
    EXPECT_TRUE(Named("Missing1/HeadHighlightRoot")->IsActiveSelf());
    // The level belongs to the place in line and not to the cat, so the new head takes over the
    // first one.
    EXPECT_EQ(TextOf("Missing1/RecoveryLevelText"), homeAt(firstHome)) << "the new head comes home first";
}

// The missing list's dot stands on its button's corner, off the caption's last letters, in every language.
TEST_F(CatBusWindows, TheMissingListsDotLeavesItsCaptionClear) {
    // One missing cat is enough to light the dot.
    AddMissing(1);
    for (const std::string& language : Localization::Languages()) {
        Localization::SetLanguage(language);
        // Both the narrow and the wide screens are tried, since caption length and button layout
        // vary together.
        for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260), Vec2Int(720, 1280)}) {
            Screen::SetSize(size);
            Open(WindowIds::CatBus);
            Settle();
            const std::string at = fmt::format("{} at {}x{}", language, size.x, size.y);
            const std::string button = "CatBusWindow/MissingListButton";
            ASSERT_TRUE(Named(button + "/MissingListRedDot/Dot")->IsActive()) << at;
            const Rect dot = BoundsOf(button + "/MissingListRedDot/Dot");
            const auto caption = Get<Label>(button + "/Text");
            for (const PlacedCharacter& letter : caption->Block().Layout().Characters) {
                // Characters without width draw nothing that the dot could cover.
                if (letter.Cell.Width() <= 0) continue;
                const Vec2 a = caption->Rect().LocalToScreen(letter.Cell.Min);
                const Vec2 b = caption->Rect().LocalToScreen(letter.Cell.Max);
                // Turning local corners into screen ones may swap their order, so the smaller and
                // larger values are sorted out again before the overlap test.
                EXPECT_FALSE(dot.Overlaps(Rect{glm::min(a, b), glm::max(a, b)})) << at;
            }
            // On the corner of the button's face, as on every other button.
            const Rect face = BoundsOf(button + "/Face");
            // The dot's centre may lie up to its own width from the corner, and below up to its
            // own height.
            EXPECT_NEAR(dot.Center().x, face.Max.x, dot.Width()) << at;
            EXPECT_NEAR(dot.Center().y, face.Max.y, dot.Height()) << at;
            // Each round starts again from the main window; without the awaited pop the bus
            // windows would pile up.
            Await(UI().Pop(false));
        }
    }
    // The language is shared state, so the loop's last choice is put back.
    Localization::SetLanguage("English");
}

TEST_F(CatBusWindows, ARescueBringsOnlyTheHeadHomeAndReportsItThroughTheBus) {
    AddMissing(2);
    // Puts the loss 600 seconds back, which the analytics event must report as the missing age.
    Save().CatBus().MissingCats()[0]->MissingAtEpochSeconds = CatBusClock::NowEpochSeconds() - 600;
    // The queue is reached through static calls, so leftovers are cleared to let the dequeue below
    // return this rescue.
    CatBusRescuePresentationQueue::Clear();

    // lost1 stands second in line; the refusal must leave the queue as it is and send no event.
    EXPECT_FALSE(CatBusUiUtil::TryRescueMissingCat("lost1")) << "only the head comes home";
    // The refusal is logged as an error; the test takes the expected entries, one by the call's
    // name and one by the cat's id.
    EXPECT_TRUE(TestLog::TakeError("TryRescueHead"));
    EXPECT_TRUE(TestLog::TakeError("InstanceId=lost1"));
    EXPECT_EQ(Save().CatBus().MissingCats().size(), 2u);
    EXPECT_EQ(Analytics->Count("cat_bus_rescue"), 0);

    ASSERT_TRUE(CatBusUiUtil::TryRescueMissingCat("lost0"));
    EXPECT_TRUE(Save().GetCatByInstanceId("lost0"));
    EXPECT_EQ(Save().CatBus().MissingCats().size(), 1u);
    EXPECT_EQ(CatBusRescuePresentationQueue::TryDequeue(), "lost0") << "the town shows the reunion later";
    EXPECT_EQ(Analytics->Count("cat_bus_rescue"), 1);
    EXPECT_EQ(Analytics->Last<std::string>("cat_bus_rescue", "cat_instance_id"), "lost0");
    EXPECT_EQ(Analytics->Last<std::int64_t>("cat_bus_rescue", "missing_age_sec"), 600);
    // The count is taken after the removal: two were missing, so one is left.
    EXPECT_EQ(Analytics->Last<int>("cat_bus_rescue", "queue_count_after"), 1);
}

TEST_F(CatBusWindows, TheResultShowsTheMissingTangledTheBlueFlowersAndThePushedOut) {
    ClaimResult result;
    result.SlotIndex = 0;
    // Even indices came back with two flowers each, odd ones did not: two home, two missing, four
    // flowers.
    for (int i = 0; i < 4; ++i)
        result.Passengers.push_back({Save().Cats()[i], i % 2 == 0, FlowerColor::Blue, i % 2 == 0 ? 2 : 0});
    result.Missing.resize(2);
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_shared<MissingCatSaveRecord>();
        // The three records share one cat, which is enough because only their number is checked.
        record->Cat = Save().Cats()[4];
        result.PushedOut.push_back(record);
    }
    result.Flowers[FlowerColor::Blue] = 4;
    const auto window = Open<CatBusResultWindow>(WindowIds::CatBusResult);
    window->Setup(result);
    EXPECT_EQ(window->FlowerCells().size(), 1u);
    // Five seats are drawn although the result holds four passengers.
    ASSERT_EQ(window->SeatCells().size(), 5u);
    EXPECT_FALSE(window->SeatCells()[0]->IsTangled());
    EXPECT_TRUE(window->SeatCells()[1]->IsTangled());
    EXPECT_EQ(window->SeatCells()[4]->CatInstanceId(), "");
    EXPECT_FALSE(Named("CatBusResultWindow/AllReturnedText")->IsActiveSelf());
    EXPECT_EQ(window->PushedOutCells().size(), 3u);
    EXPECT_NE(TextOf("CatBusResultWindow/PushedOutText").find('3'), std::string::npos);
}

TEST_F(CatBusWindows, TheDepartWarningListsItsTargetsAndConfirmsOnce) {
    const auto window = Open<CatBusDepartWarnWindow>(WindowIds::CatBusDepartWarn);
    window->Setup({Save().Cats()[0], Save().Cats()[2]}, 2);
    ASSERT_EQ(window->TargetCells().size(), 2u);
    int confirmed = 0;
    // The subscription is kept in a local so that the counter goes on listening through both taps.
    const Subscription watch = window->OnConfirmed.Watch([&] { ++confirmed; });
    Tap("CatBusDepartWarnWindow/ConfirmButton");
    // The second tap comes before Settle lets the closing finish, so the window itself has to turn
    // it down; otherwise the bus would be confirmed twice.
    Tap("CatBusDepartWarnWindow/ConfirmButton");
    Settle();
    EXPECT_EQ(confirmed, 1);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::CatBusDepartWarn);
}

}  // namespace
}  // namespace qm
