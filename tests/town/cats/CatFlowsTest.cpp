/*
 * Plays the flows by which cats join, return to and leave the real town, through their windows and
 * down to the save. The fixture fills the save, loads the town scene and opens the main window; a
 * test then starts a sequence, lets frames run and answers the dialogs. An adoption goes from the
 * gate through naming to the welcome, while a rescue goes straight to the welcome. The town counts
 * as given back once the main window is on top, no sequence or action is running and the camera
 * obeys input again. Further tests cover where cats wake, the mood text and the gem prices.
 */
#include <limits>

#include "core/json/Json.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/render/draw/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/Tilemap.h"
#include "framework/scenes/SceneName.h"
#include "logic/items/GameItemLogic.h"
#include "support/WindowTest.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"
#include "town/cats/happiness/HappinessSystem.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/windows/cats/CatBusAbandonResultWindow.h"
#include "ui/windows/cats/CatFocusWindow.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm {
namespace {

class CatFlowsTest : public WindowTest {
protected:
    /// The real town with so many cats, under a bare main window.
    void OpenTown(int catCount) {
        // The cats are in the save with their defaults filled in before the scene loads, so that
        // the town starts with them. The main window opens last and lies beneath every dialog that
        // follows.
        for (int i = 0; i < catCount; ++i) Save().Cats().push_back(std::make_shared<CatSaveRecord>(1000 + i));
        for (const auto& cat : Save().Cats()) cat->EnsureDefaults();
        Scenes::Load(SceneName::Town);
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }
    static CatAcquisitionFarewellSystem& Flows() { return *Scenes::FindComponent<CatAcquisitionFarewellSystem>(); }
    static std::string IdOf(int index) { return Save().Cats().at(index)->CatInstanceId; }
    // Gives an empty handle for a cat that is in the save but not in the town. An index beyond the
    // save's cats throws.
    static Handle<CatBehaviorController> CatAt(int index) {
        return Scenes::FindComponent<CatLifecycleSystem>()->TryGetSpawnedCat(IdOf(index));
    }
    // Runs frames until the window is on top, then lets it settle so that its buttons can be
    // clicked. The ID is printed if it never comes.
    void WaitFor(std::string windowId) {
        ASSERT_TRUE(RunUntil([&] { return UI().GetTopWindowId() == windowId; })) << windowId;
        Settle();
    }
    // Waits for the main window first, because the flags and the camera lock are checked only once
    // the dialogs are gone.
    void ExpectTownGivenBack() {
        WaitFor(WindowIds::Main);
        EXPECT_FALSE(Flows().IsAcquisitionSequenceActive());
        EXPECT_FALSE(Flows().IsActionRunning());
        EXPECT_FALSE(Scenes::FindComponent<TownCameraController>()->IsCameraInputLocked());
    }
    static void GiveGems(int amount) {
        GameLogic::Reward().EarnGameItem({GameItemType::Gem, amount}, GameItemSource::Unknown);
    }
};

// Nor does a level start meanwhile: the welcome's close would take it with it.
TEST_F(CatFlowsTest, NoOtherCatComesOrGoesUntilTheNewOneIsNamedAndWelcomed) {
    OpenTown(1);
    ASSERT_TRUE(CorePlayEntry::CanEnter());
    // Not awaited yet, so that the checks below fall while the cat is still on her way in.
    const Task<bool> arrival = Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003));
    RunFor(0.05f);
    EXPECT_TRUE(Flows().IsActionRunning());
    EXPECT_FALSE(CorePlayEntry::CanEnter());
    EXPECT_FALSE(Await(CorePlayEntry::TryEnterAsync()));
    // The task ends with success before the cat is named. The refusals that follow therefore rest
    // on the sequence being active, not on an unfinished task.
    ASSERT_TRUE(Await(arrival));
    WaitFor(WindowIds::NamingCat);
    EXPECT_FALSE(CorePlayEntry::CanEnter());
    EXPECT_FALSE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1004))));
    EXPECT_FALSE(Await(Flows().BeginRescueArrivalSequenceAsync(IdOf(0))));
    EXPECT_FALSE(Flows().TryOpenAbandonWindowByCatInstanceId(IdOf(0)));
    ASSERT_EQ(Save().Cats().size(), 2u);

    // A name of nothing but spaces is not taken; the cat keeps the one on offer.
    Get<TextField>("CatNameInputField")->SetText("   ");
    Click("NamingCatWindow/ConfirmButton");
    WaitFor(WindowIds::WelcomCat);
    EXPECT_EQ(Save().Cats()[1]->CatName, "Patches");
    EXPECT_TRUE(Flows().IsAcquisitionSequenceActive());
    Click("WelcomCatWindow/ConfirmButton");
    ExpectTownGivenBack();
    // The level start refused earlier must not take effect late, once the dialogs have closed.
    EXPECT_FALSE(Scenes::Find(SceneName::Arrow));
    EXPECT_TRUE(CorePlayEntry::CanEnter());
}

TEST_F(CatFlowsTest, TheNameOnOfferGoesWholeAtTheFirstTapOfEitherTheFieldOrThePencil) {
    OpenTown(1);
    ASSERT_TRUE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003))));
    WaitFor(WindowIds::NamingCat);
    for (const char* tapped : {"CatNameInputField", "EditNameButton"}) {
        // Leaving the field first makes each tap a fresh one, so the second round tests the pencil
        // and not the focus left over from the first.
        Get<TextField>("CatNameInputField")->Blur();
        Click(fmt::format("NamingCatWindow/{}", tapped));
        // Typed in as input, since typing replaces what is selected and adds to the text
        // otherwise. Without the selection the first round would leave both names in the field,
        // and the second would give Biscuit twice.
        InputFeed::Edit({TextEdit::Action::Insert, "Biscuit"});
        Tick();
        EXPECT_EQ(Get<TextField>("CatNameInputField")->Text(), "Biscuit") << tapped;
    }
    Click("NamingCatWindow/ConfirmButton");
    WaitFor(WindowIds::WelcomCat);
    EXPECT_EQ(Save().Cats()[1]->CatName, "Biscuit");
}

// What pays for a cat is taken in the frame in which she joins the save, and a payment refused leaves her out; the name
// that the welcome shows is on the disk as it shows.
TEST_F(CatFlowsTest, TheCatsPaymentIsTakenAsSheJoinsAndHerNameIsOnTheDiskAtTheWelcome) {
    OpenTown(1);
    // A payment that answers false makes the whole sequence answer false, with the cat neither in
    // the save nor in the town.
    EXPECT_FALSE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003), [] { return false; })));
    EXPECT_EQ(Save().Cats().size(), 1u);
    EXPECT_EQ(Scenes::FindComponent<CatLifecycleSystem>()->SpawnedCats().size(), 1u);

    std::vector<std::size_t> catsWhenPaid;
    const auto pay = [&] {
        catsWhenPaid.push_back(Save().Cats().size());
        return true;
    };
    ASSERT_TRUE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003), pay)));
    // One entry means that the payment ran once; its value of 2 means that the new cat was already
    // in the save by then.
    EXPECT_EQ(catsWhenPaid, std::vector<std::size_t>{2});
    WaitFor(WindowIds::NamingCat);
    Get<TextField>("CatNameInputField")->SetText("Biscuit");
    Click("NamingCatWindow/ConfirmButton");
    WaitFor(WindowIds::WelcomCat);
    // Reads what has been flushed, without asking for a flush here, so the flow itself must have
    // written the name by the time the welcome shows.
    const Json disk = SaveDataController::ReadFlushedSave();
    ASSERT_EQ(disk["_catsData"]["_cats"].Items().size(), 2u);
    EXPECT_EQ(disk["_catsData"]["_cats"].Items()[1]["CatName"].StringOr(), "Biscuit");
}

TEST_F(CatFlowsTest, ACatOutsideTheGateIsDrawnOverTheFrontFenceAndAmongTheTownOnceIn) {
    OpenTown(1);
    const int fence = Get<Tilemap>("NearFences")->SortingOrder();
    const auto catOrder = [] { return CatAt(1)->Object().GetComponentInChildren<Renderer>()->SortingOrder(); };
    const Task<bool> arrival = Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003));
    // She is spawned within the call, before the sequence is awaited, which lets the test see her
    // while she is still outside.
    ASSERT_TRUE(CatAt(1));
    Tick();
    EXPECT_GT(catOrder(), fence);
    WaitFor(WindowIds::NamingCat);
    EXPECT_LT(catOrder(), fence);
}

TEST_F(CatFlowsTest, ANewCatIsNamedAndWelcomedWhereItCameInClearOfTheGate) {
    OpenTown(1);
    const Tilemap& fences = *Get<Tilemap>("NearFences");
    // The entry position is snapped to the centre of its cell, because the sprite's bounds are
    // measured from there. Adding the two gives the gate's rectangle in the world.
    const Vec3 gateCell = fences.GetCellCenterWorld(fences.WorldToCell(Flows().GetEntryWorldPosition()));
    const Rect gateSprite = fences.GetTile(fences.WorldToCell(gateCell))->Sprite->Bounds();
    const Rect gate{Vec2(gateCell) + gateSprite.Min, Vec2(gateCell) + gateSprite.Max};
    ASSERT_TRUE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003))));
    for (const std::string window : {WindowIds::NamingCat, WindowIds::WelcomCat}) {
        WaitFor(window);
        // Eight seconds give a cat that was free to wander time to leave the spot, so standing
        // still is really tested.
        RunFor(8);
        const auto cat = CatAt(1);
        EXPECT_LT(glm::distance(Vec2(cat->Object().Position()), Vec2(Flows().GetEntryInsideNavWorldPosition())), 0.05f)
            << window;
        EXPECT_FALSE(cat->Object().GetComponentInChildren<SkeletonAnimation>()->Bounds().Overlaps(gate)) << window;
        if (window == WindowIds::NamingCat) Click("NamingCatWindow/ConfirmButton");
    }
}

// More of them than the town has spots to wake on, as a grown town has.
TEST_F(CatFlowsTest, CatsWakeApartNotDrawnOverEachOther) {
    OpenTown(0);
    std::vector<Vec2> woken;
    // Sixteen cats are spawned straight from records that never join the save. Each is measured
    // against all the earlier ones, which covers every pair.
    for (int kind = 1000; kind < 1016; ++kind) {
        CatSaveRecord record(kind);
        record.EnsureDefaults();
        const auto cat = Scenes::FindComponent<CatLifecycleSystem>()->TrySpawnOwnedCat(record);
        ASSERT_TRUE(cat);
        const Vec2 at(cat->Object().Position());
        for (const Vec2 other : woken) EXPECT_GE(glm::distance(at, other), 1.2f) << kind;
        woken.push_back(at);
    }
}

TEST_F(CatFlowsTest, ClosingEitherDialogFromOutsideGivesTheTownBack) {
    OpenTown(1);
    ASSERT_TRUE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003))));
    // Pops the window without pressing its button, so the flow has to notice the closing by itself
    // and release the town.
    Await(UI().Pop());
    ExpectTownGivenBack();

    ASSERT_TRUE(Await(Flows().BeginRescueArrivalSequenceAsync(IdOf(0))));
    EXPECT_EQ(TextOf("WelcomCatWindow/TitleText"), "Home again!");
    Await(UI().Pop());
    ExpectTownGivenBack();
}

TEST_F(CatFlowsTest, AnInterruptedArrivalUndoesAnAdoptionButLeavesARescuedCatFree) {
    OpenTown(1);
    // The arrival has already begun when it is passed in. After 0.3 seconds the system is disabled
    // under it, and the task must still finish, with false, instead of hanging.
    const auto interrupt = [this](Task<bool> arrival) {
        RunFor(0.3f);
        Flows().SetEnabled(false);
        EXPECT_FALSE(Await(arrival));
        Flows().SetEnabled(true);
        ExpectTownGivenBack();
    };
    interrupt(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1003)));
    EXPECT_EQ(Save().Cats().size(), 1u);

    interrupt(Flows().BeginRescueArrivalSequenceAsync(IdOf(0)));
    // A rescued cat was owned before the arrival, so she stays. She must move by herself again and
    // stand inside the gate; the looser distance leaves room for a few steps of her own.
    EXPECT_TRUE(CatAt(0)->IsAutonomousBehaviorEnabled());
    EXPECT_LT(glm::distance(CatAt(0)->Object().Position(), Flows().GetEntryInsideNavWorldPosition()), 0.6f);
}

TEST_F(CatFlowsTest, ACatLeavesForOneGemButTheLastOneStays) {
    OpenTown(2);
    const int gems = Save().Gem();
    const auto leaving = CatAt(1);
    ASSERT_TRUE(Flows().TryOpenAbandonWindowByCatInstanceId(IdOf(1)));
    Settle();
    Tap("AbandonButton");
    // A second press right after the first. The single gem counted at the end shows that it
    // neither paid nor started anything twice.
    Get<Button>("AbandonButton")->OnClick.Raise();
    // On her way out the gate is hers, though the town is not held as for an arrival; once her card is up it is free.
    RunFor(0.2f);
    EXPECT_TRUE(Flows().IsActionRunning());
    EXPECT_FALSE(Flows().IsAcquisitionSequenceActive());
    EXPECT_FALSE(Await(Flows().BeginResultAdoptionSequenceAsync(CatSaveRecord(1004))));
    // She stays in the save while she walks out and is gone from the town once the farewell card
    // is up.
    EXPECT_EQ(Save().Cats().size(), 2u);
    WaitFor(WindowIds::FarewellCat);
    EXPECT_FALSE(Flows().IsActionRunning());
    EXPECT_FALSE(leaving);
    Click("FarewellCatWindow/ConfirmButton");
    ExpectTownGivenBack();

    ASSERT_TRUE(Flows().TryOpenAbandonWindowByCatInstanceId(IdOf(0)));
    Settle();
    // The window opens for the last cat too, but the button does nothing: after five seconds it is
    // still on top, the cat remains and no further gem was paid.
    Click("AbandonButton");
    RunFor(5);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::AbandonCat);
    EXPECT_EQ(Save().Cats().size(), 1u);
    EXPECT_EQ(Save().Gem(), gems + 1);
}

TEST_F(CatFlowsTest, TheVeryFirstFocusFollowsItsOwnCatsMood) {
    Save().SetLevel(100000);
    // The cats' moods open with the third region.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    OpenTown(2);
    const auto happiness = Make("<HappinessSystem/>")->GetComponent<HappinessSystem>();
    Save().Cats()[0]->HappinessValue = 0;
    ASSERT_TRUE(Open<CatFocusWindow>(WindowIds::CatFocus)->TryBindByCatInstanceId(IdOf(0)));
    const std::string gloomy = TextOf("HappinessMentText");
    ASSERT_NE(gloomy, "");
    // The events are raised by hand. One for another cat is ignored, and a rise from 0 to 5 stays
    // within the same mood; only the rise to 90 changes the text.
    happiness->OnHappinessChanged.Raise({IdOf(1), 0, 90});
    happiness->OnHappinessChanged.Raise({IdOf(0), 0, 5});
    EXPECT_EQ(TextOf("HappinessMentText"), gloomy);
    happiness->OnHappinessChanged.Raise({IdOf(0), 5, 90});
    EXPECT_NE(TextOf("HappinessMentText"), gloomy);
}

TEST_F(CatFlowsTest, GemsBringAMissingCatHomeAndAStaleOfferClosesItself) {
    OpenTown(1);
    GiveGems(12);
    const int gems = Save().Gem();
    const auto missing = std::make_shared<CatSaveRecord>(1005);
    // A missing cat lives in the bus's own list and not among the save's cats, and the offer is
    // held by her instance ID.
    Save().CatBus().MissingCats().push_back(std::make_shared<MissingCatSaveRecord>(1, 1, missing));
    PendingCatAdoptSession::HoldRescue(1005, missing->CatInstanceId);
    Open(WindowIds::PendingCatAdopt);
    Click("AdoptGuaranteedGemButton");
    EXPECT_EQ(Save().Gem(), gems - 6);
    // The rescue is queued to be shown later instead of being played from this window.
    EXPECT_EQ(CatBusRescuePresentationQueue::TryDequeue(), missing->CatInstanceId);
    EXPECT_FALSE(PendingCatAdoptSession::HasCandidate());

    // The same offer again, but its cat is no longer missing. The window has to close itself and
    // drop the candidate, so nothing is paid a second time.
    PendingCatAdoptSession::HoldRescue(1005, missing->CatInstanceId);
    Open(WindowIds::PendingCatAdopt);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_FALSE(PendingCatAdoptSession::HasCandidate());
}

TEST_F(CatFlowsTest, AMissingCatIsGivenUpOnceAndThenOnlyConfirmCloses) {
    const auto window = Open<CatBusAbandonResultWindow>(WindowIds::CatBusAbandonResult);
    window->Setup(std::make_shared<CatSaveRecord>(1003));
    int requests = 0;
    const Subscription watch = window->OnAbandonRequested.Watch([&] { ++requests; });
    // The first click sends the request. From then on neither a second one nor Cancel may do
    // anything, and the window stays open for the answer.
    for (const char* button : {"AbandonButton", "AbandonButton", "CancelButton"}) Click(button);
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(window->IsVisible());

    // Without a phrase the window still has to show some text, and that text must carry the cat's
    // name.
    window->ShowResultPhrase(nullptr);
    RunFor(1);
    EXPECT_NE(TextOf("PhraseText").find("Patches"), std::string::npos);
    Click("ConfirmButton");
    EXPECT_FALSE(window->IsVisible());
}

}  // namespace
}  // namespace qm
