/*
 * Drives the bus's boarding service and its stop in a plain town, from seating cats through a
 * departure and the trip to the claim that brings them home. One fixture builds the save, the town
 * and the system, and the stop's fixture adds the world UI to it. Tests seat cats in a slot,
 * depart, move the clock on and claim, then look at the save, the spawned cats and the recorded
 * analytics. A slot's state is read from the save and the clock together, so time alone can change
 * it. Calls out of turn come back with a failure value.
 */
#include <gtest/gtest.h>

#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/WorldLabel.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "support/RecordedAnalytics.h"
#include "town/bubbles/FacilityBubbles.h"
#include "town/bus/CatBusSystem.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/facilities/CatBusStopBehavior.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

/// What a log line tells, whichever copy of its cat it holds.
auto Told(const std::vector<CatBusTripLogEntry>& log) {
    // Cats are compared by instance ID because a reloaded save holds other record objects, so
    // comparing pointers would tell equal logs apart. An entry without a cat counts as an empty
    // ID.
    std::vector<std::tuple<CatBusTripLogKind, std::string, FlowerColor, int, int, float>> told;
    for (const auto& entry : log) {
        told.emplace_back(entry.Kind, entry.Cat ? entry.Cat->CatInstanceId : "", entry.FlowerColor, entry.FlowerAmount,
                          entry.VariantSeed, entry.RevealThreshold);
    }
    return told;
}

/// The plain town with seven cats walking about it, and the bus's system beside it.
class CatBusSystemTest : public PlainTown {
protected:
    // The order matters: the level, the regions and the cats go into the save before the town
    // loads, and the bus system starts once the cats' system is there. The recorder goes in last,
    // just before the test body.
    CatBusSystemTest() {
        GameLogic::Initialize();
        Save().SetLevel(100000);
        // The bus runs from Sunflower Halt on.
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
        for (int i = 0; i < 7; ++i) GiveCat(1000 + i);
        LoadTown();
        Cats =
            Make(R"(<CatLifecycleSystem enableDebugLog="false" position="0 5"><CatSkinSystem/></CatLifecycleSystem>)")
                ->GetComponent<CatLifecycleSystem>();
        StartSystem();
        Analytics = RecordedAnalytics::Install();
    }
    ~CatBusSystemTest() override { GameLogic::Dispose(); }

    void StartSystem() {
        // The old system goes before the new one is made, because both offer themselves as the one
        // ICatBusBoarding service. The tick gives the new one a frame before a test talks to it.
        if (System) DestroyObject(System->Object());
        System = Make("<CatBusSystem/>")->GetComponent<CatBusSystem>();
        Tick();
    }
    // Looked up afresh on every call, so a test reaches the present system even after StartSystem
    // has replaced it. The result is dereferenced unchecked, so call this only while a system is
    // active.
    static ICatBusBoarding& Boarding() { return *SceneServices::TryGet<ICatBusBoarding>(); }
    // The index counts the cats now in the save. A departure shortens that list, so the same index
    // may then name another cat; keep the ID itself if it is needed later.
    static std::string Id(int index) { return Save().Cats()[index]->CatInstanceId; }
    /// The first five of the cats that are still at home.
    static void SeatFive(int slot = 0) {
        // TrySeat answers with an optional seat index, so the first seat, 0, still counts as true
        // here. A failed assertion leaves this helper but not the test that called it.
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(Boarding().TrySeat(slot, Id(i)));
    }
    // Asks the rules about the save at the present second and does not go through the system, so
    // it also shows what a departure or a claim has written.
    static CatBusSlotState SlotState(int slot = 0) {
        return GameLogic::CatBus().GetSlotState(Save(), slot, CatBusClock::NowEpochSeconds());
    }

    Handle<CatLifecycleSystem> Cats;
    Handle<CatBusSystem> System;
    std::shared_ptr<RecordedAnalytics> Analytics;
};

TEST_F(CatBusSystemTest, SeatsFillInOrderUpToTheBusAndRefuseWhatCannotSit) {
    int changes = 0;
    const Subscription watch = Boarding().OnSeatsChanged.Watch([&] { ++changes; });
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Boarding().TrySeat(0, Id(i)), i);
    EXPECT_EQ(Boarding().TrySeat(0, Id(5)), std::nullopt) << "the bus has five seats";
    EXPECT_EQ(Boarding().TrySeat(1, Id(0)), 0) << "another slot's list is its own";
    EXPECT_EQ(Boarding().TrySeat(1, Id(0)), std::nullopt) << "twice in one slot";
    EXPECT_EQ(Boarding().TrySeat(1, "stranger"), std::nullopt);
    EXPECT_EQ(Boarding().TrySeat(1, ""), std::nullopt);
    // Five seats in slot 0 and one in slot 1 make six; the four refusals in between add nothing.
    EXPECT_EQ(changes, 6);

    EXPECT_FALSE(Boarding().TryUnseat(0, Id(6)));
    EXPECT_TRUE(Boarding().TryUnseat(0, Id(2)));
    // Taking out the third cat closes the gap, and the others keep their order.
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(0), (std::vector{Id(0), Id(1), Id(3), Id(4)}));
    Boarding().ClearSeats(0);
    Boarding().ClearSeats(0);
    EXPECT_EQ(changes, 8) << "an empty slot's clearing and a failed unseat raise nothing";

    // Switching the system off withdraws its service, and switching it on registers it again. Slot
    // 1 still held a cat before this, which is why that slot is the one checked for being empty.
    System->Object().SetActive(false);
    EXPECT_FALSE(SceneServices::IsRegistered<ICatBusBoarding>());
    System->Object().SetActive(true);
    EXPECT_TRUE(Boarding().GetSeatedInstanceIds(1).empty()) << "seats live in memory only";
}

TEST_F(CatBusSystemTest, ADepartureTakesTheFiveOutOfTheTownAndAnswersAFrameLater) {
    SeatFive();
    const std::vector<std::string> seated = Boarding().GetSeatedInstanceIds(0);
    // All three calls are made before a frame has run. The first has begun its transaction by
    // then, so the other two are turned down on the spot and their results can be read without
    // waiting.
    const Task<DepartResult> departing = Boarding().DepartAsync(0, true);
    const Task<DepartResult> second = Boarding().DepartAsync(0, false);
    const Task<ClaimResult> claim = Boarding().ClaimArrivalAsync(0);
    ASSERT_TRUE(second.IsDone() && claim.IsDone()) << "refused at once while the first runs";
    EXPECT_EQ(second.Result().Failure, DepartFailure::SlotBusy);
    EXPECT_EQ(claim.Result().Failure, ClaimFailure::NotArrived);
    EXPECT_FALSE(departing.IsDone()) << "the answer comes a frame later";
    EXPECT_TRUE(Boarding().IsTransactionRunning());

    const DepartResult result = Await(departing);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_FALSE(Boarding().IsTransactionRunning());
    // Compared with the copy taken before the departure, since success empties the slot's own
    // list.
    EXPECT_EQ(result.DepartedInstanceIds, seated);
    EXPECT_TRUE(Boarding().GetSeatedInstanceIds(0).empty());
    EXPECT_EQ(SlotState(), CatBusSlotState::Running);
    EXPECT_EQ(Cats->SpawnedCats().size(), 2u) << "two cats stay in the town";
    EXPECT_EQ(Save().Cats().size(), 2u);
    EXPECT_EQ(Analytics->Count("cat_bus_depart"), 1);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_depart", "level"), 100000);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_depart", "missing_count_before"), 0);
    EXPECT_EQ(Analytics->Last<bool>("cat_bus_depart", "package_active"), false);
    EXPECT_EQ(Analytics->Last<bool>("cat_bus_depart", "warned"), true);
}

TEST_F(CatBusSystemTest, AFailedDepartureLeavesTheSeatsAndTheTownAsTheyWere) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Boarding().TrySeat(0, Id(i)));
    // The whole save is compared as text, so a change to any saved field shows up, not just a
    // change in the number of cats.
    const std::string before = Save().Serialize();
    EXPECT_EQ(Await(Boarding().DepartAsync(0, false)).Failure, DepartFailure::SeatCountMismatch);
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(0).size(), 4u);
    EXPECT_EQ(Save().Serialize(), before);
    EXPECT_EQ(Cats->SpawnedCats().size(), 7u);
    EXPECT_EQ(Analytics->Count("cat_bus_depart"), 0);
}

TEST_F(CatBusSystemTest, ACatSeatedOnBothBusesLeavesOnTheFirstAndStopsTheSecond) {
    // The package opens the second slot for a departure. Seating there works without it, as the
    // seating test shows, but the trip would not be allowed.
    GameLogic::CatBus().ExtendPackage(Save(), 3, CatBusClock::NowEpochSeconds());
    SeatFive(0);
    // Kept before the bus leaves: afterwards index 0 belongs to a cat that stayed behind.
    const std::string shared = Id(0);
    // Of the seven cats five sit in slot 0, so besides the shared one only two are free, and two
    // new ones fill slot 1. With five seated the second departure gets past the seat count and
    // fails on ownership instead.
    for (const std::string& id : {shared, Id(5), Id(6), GiveCat()->CatInstanceId, GiveCat()->CatInstanceId})
        ASSERT_TRUE(Boarding().TrySeat(1, id));
    ASSERT_TRUE(Await(Boarding().DepartAsync(0, false)).IsSuccess());

    EXPECT_EQ(Await(Boarding().DepartAsync(1, false)).Failure, DepartFailure::CatNotOwned);
    EXPECT_EQ(Boarding().GetSeatedInstanceIds(1).front(), shared);
    EXPECT_EQ(SlotState(1), CatBusSlotState::Idle);
}

TEST_F(CatBusSystemTest, ATripOutlivesARestartAndItsClaimBringsTheReturnedHome) {
    SeatFive();
    ASSERT_TRUE(Await(Boarding().DepartAsync(0, false)).IsSuccess());
    const auto slot = CatBusLogic::TryGetSlot(Save(), 0);
    const auto log = Told(CatBusLogic::BuildTripLog(*slot));
    // Who comes back is already settled in the slot while the bus is under way, so the expected
    // numbers are read from there. With three returning, the claim must bring three cats and leave
    // two missing.
    int returned = 0;
    for (const auto& passenger : slot->Passengers) returned += passenger->IsReturned;

    // Loading the serialized save and starting a new system stands for closing and reopening the
    // game. What the trip needs has to come from the save, because the old system's memory is
    // gone.
    LoadSave(Save().Serialize());
    StartSystem();
    const auto restored = CatBusLogic::TryGetSlot(Save(), 0);
    ASSERT_TRUE(restored);
    EXPECT_EQ(Told(CatBusLogic::BuildTripLog(*restored)), log) << "the same trip tells the same story";
    EXPECT_EQ(SlotState(), CatBusSlotState::Running);
    EXPECT_EQ(Await(Boarding().ClaimArrivalAsync(0)).Failure, ClaimFailure::NotArrived);

    // 9000 seconds, two and a half hours, bring the bus back; just before this the same claim was
    // refused.
    Clock::Advance(TimeSpan::FromSeconds(9000));
    const int inTownBefore = static_cast<int>(Cats->SpawnedCats().size());
    const ClaimResult claim = Await(Boarding().ClaimArrivalAsync(0));
    ASSERT_TRUE(claim.IsSuccess());
    EXPECT_EQ(std::ssize(claim.Returned), returned);
    EXPECT_EQ(std::ssize(Cats->SpawnedCats()), inTownBefore + returned);
    // No cat was missing before this trip, so the count in the save, the event's own count and its
    // count afterwards all come to the same number.
    EXPECT_EQ(GameLogic::CatBus().GetMissingCount(Save()), 5 - returned);
    EXPECT_EQ(SlotState(), CatBusSlotState::Idle);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_claim", "returned_count"), returned);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_claim", "missing_count"), 5 - returned);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_claim", "missing_count_after"), 5 - returned);
    EXPECT_EQ(Analytics->Last<int>("cat_bus_claim", "flower_red") +
                  Analytics->Last<int>("cat_bus_claim", "flower_yellow") +
                  Analytics->Last<int>("cat_bus_claim", "flower_blue"),
              claim.Flowers.Total());
    EXPECT_EQ(Analytics->Count("cat_bus_missing_removed"), 0) << "the queue did not overflow";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

using Stop = TileObject4010CatBusBehavior;
using State = CatBusSlotState;

TEST(CatBusStopRules, TheBusDrivesOffOnlyWhenWatchedAndDrivesInOnlyIfItWasAway) {
    // Applied is the state the stop showed last, with nullopt for a stop that has shown none yet.
    // An empty ThenLoop means that no second clip follows.
    struct Case {
        std::optional<State> Applied;
        State Next;
        std::string_view Clip;
        bool StartsAtEnd, DepartSounds, ArrivalSounds;
        std::string_view ThenLoop;
    };
    for (const Case& c : std::vector<Case>{
             {std::nullopt, State::Idle, Stop::IdleAnimation, false, false, false, ""},
             {State::Arrived, State::Idle, Stop::IdleAnimation, false, false, false, ""},
             {State::Idle, State::Running, Stop::RunningDepartAnimation, false, true, false, ""},
             {std::nullopt, State::Running, Stop::RunningDepartAnimation, true, false, false, ""},
             {State::Arrived, State::Running, Stop::RunningDepartAnimation, true, false, false, ""},
             {State::Running, State::Arrived, Stop::ArrivedApproachAnimation, false, false, true,
              Stop::ArrivedLoopAnimation},
             {State::Idle, State::Arrived, Stop::ArrivedLoopAnimation, false, false, false, ""},
             {std::nullopt, State::Arrived, Stop::ArrivedLoopAnimation, false, false, false, ""},
         }) {
        SCOPED_TRACE(fmt::format("{} to {}", c.Applied ? EnumName(*c.Applied) : "nothing", EnumName(c.Next)));
        const Stop::ClipPlan plan = Stop::PlanStateClip(c.Applied, c.Next);
        EXPECT_EQ(plan.Clip, c.Clip);
        // Looping is derived, not listed. From Idle to Arrived nothing follows, so the clip loops;
        // from Running to Arrived the approach plays once and hands over to the loop; a drive-off
        // never loops.
        EXPECT_EQ(plan.Loop, c.Next != State::Running && c.ThenLoop.empty());
        EXPECT_EQ(plan.StartsAtEnd, c.StartsAtEnd);
        EXPECT_EQ(plan.PlaysDepartSounds, c.DepartSounds);
        EXPECT_EQ(plan.PlaysArrivalSounds, c.ArrivalSounds);
        EXPECT_EQ(plan.ThenLoop, c.ThenLoop);
    }
}

/// The bus stop as the town spawns it, beside the system.
class CatBusStopTest : public CatBusSystemTest {
protected:
    CatBusStopTest() { Template::Load("Town/Systems/WorldUi")->Instantiate(); }

    // The template brings the stop's behaviour, while the controller is added and initialized here
    // by hand. Callers tick once before they look at the clip.
    static Handle<Stop> SpawnStop(std::string_view templatePath = "Town/Objects/4010") {
        const auto art = Template::Load(templatePath)->Instantiate();
        art->SetName("4010");
        art->AddComponent<TileObjectBehaviorController>()->Initialize(4010, {0, 0, 0});
        return art->GetComponent<Stop>();
    }
    // Hands out the track entry itself, so a test can tell a clip that kept playing from the same
    // clip started again.
    static TrackEntryPtr Clip(const Handle<Stop>& stop) {
        return stop->Object().GetComponentInChildren<SkeletonAnimation>()->State()->Current(Stop::BusTrackIndex);
    }
    // The counter is switched off while there is nothing to count, and a search that skips
    // inactive objects would then miss it.
    static Handle<WorldLabel> Counter(const Handle<Stop>& stop) {
        return stop->Object().GetComponentInChildren<WorldLabel>(Inactive::Include);
    }
    void Depart() {
        SeatFive();
        ASSERT_TRUE(Await(Boarding().DepartAsync(0, false)).IsSuccess());
    }
};

TEST_F(CatBusStopTest, AnEmptySlotThatCanBoardWinsOverATripOnTheWay) {
    Depart();
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    EXPECT_EQ(Stop::ResolveWorldState(Save(), now), State::Running) << "the second bus needs the pass";
    EXPECT_EQ(Stop::ResolveBoardingSlot(Save(), now), Stop::NoSlotIndex);
    GameLogic::CatBus().ExtendPackage(Save(), 3, now);
    // With the pass, slot 1 is empty and free to board, which outranks slot 0's trip. Once that
    // trip is over, 9000 seconds on, the arrival outranks the free slot.
    EXPECT_EQ(Stop::ResolveWorldState(Save(), now), State::Idle);
    EXPECT_EQ(Stop::ResolveBoardingSlot(Save(), now), 1);
    EXPECT_EQ(Stop::ResolveWorldState(Save(), now + 9000), State::Arrived) << "a bus that is back wins";
}

TEST_F(CatBusStopTest, TheBusIdlesCountsItsSeatsLeavesAndComesBackASecondAfterItsTime) {
    const auto stop = SpawnStop();
    Tick();
    ASSERT_TRUE(stop->IsUnlocked());
    EXPECT_EQ(Clip(stop)->AnimationName(), Stop::IdleAnimation);
    EXPECT_FALSE(stop->IsEnhancedSkinApplied());
    EXPECT_TRUE(stop->IsIdlePerformanceScheduled());
    EXPECT_FALSE(Counter(stop)->Object().IsActiveSelf());

    // The stop spawned under the old system has to follow the new one: the seat changes below
    // reach its counter without a tick in between.
    StartSystem();  // as the scene of the player's own town loads after the town's
    ASSERT_TRUE(Boarding().TrySeat(0, Id(0)));
    ASSERT_TRUE(Boarding().TrySeat(0, Id(1)));
    EXPECT_TRUE(Counter(stop)->Object().IsActiveSelf());
    EXPECT_EQ(Counter(stop)->Text(), "2/5");

    for (int i = 2; i < 5; ++i) ASSERT_TRUE(Boarding().TrySeat(0, Id(i)));
    ASSERT_TRUE(Await(Boarding().DepartAsync(0, false)).IsSuccess());
    EXPECT_EQ(Clip(stop)->AnimationName(), Stop::RunningDepartAnimation);
    EXPECT_LT(Clip(stop)->TrackTime, Clip(stop)->Duration()) << "a departure that is watched drives off";
    EXPECT_FALSE(Counter(stop)->Object().IsActiveSelf());
    EXPECT_FALSE(stop->IsIdlePerformanceScheduled());
    EXPECT_TRUE(stop->IsWaitingForArrival());
    EXPECT_FALSE(stop->SpawnedBubble());

    // This stop has no applied state when it first meets a running trip, so its plan starts the
    // clip at its end. The first stop saw the bus leave and is still partway through.
    const auto opened = SpawnStop();
    Tick();
    EXPECT_EQ(Clip(opened)->AnimationName(), Stop::RunningDepartAnimation);
    EXPECT_GE(Clip(opened)->TrackTime, Clip(opened)->Duration()) << "a bus that left earlier is simply gone";
    DestroyObject(opened->Object());

    // The clock jumps to ten seconds before the return. Marking the save dirty makes the stop
    // refresh, so that it goes by the moved clock.
    Clock::Advance(TimeSpan::FromSeconds(9000 - 10));
    Save().MarkDirty();
    // This ends roughly 0.6 seconds past the return, inside the extra second that the stop waits.
    // The next 0.6 bring it to about 1.2, past that second.
    RunFor(10.6f);
    EXPECT_EQ(stop->AppliedState(), State::Running) << "past its time, but not yet a second past";
    RunFor(0.6f);
    EXPECT_EQ(stop->AppliedState(), State::Arrived);
    EXPECT_EQ(Clip(stop)->AnimationName(), Stop::ArrivedApproachAnimation);
    ASSERT_TRUE(stop->SpawnedBubble());
    EXPECT_EQ(stop->SpawnedBubble()->Object().Name(), "CatBusBubble_4010");
    EXPECT_TRUE(stop->SpawnedBubble()->GetComponent<CatBusBubble>());
    RunFor(2);
    EXPECT_EQ(Clip(stop)->AnimationName(), Stop::ArrivedLoopAnimation);

    // Deactivating the stop must take down the bubble and cancel both the wait and the idle
    // schedule.
    stop->Object().SetActive(false);
    EXPECT_FALSE(stop->SpawnedBubble());
    EXPECT_FALSE(stop->IsWaitingForArrival());
    EXPECT_FALSE(stop->IsIdlePerformanceScheduled());
}

TEST_F(CatBusStopTest, ThePassChangesTheLiveryWithoutReplayingTheIdle) {
    const auto stop = SpawnStop();
    Tick();
    const TrackEntryPtr idle = Clip(stop);
    GameLogic::CatBus().ExtendPackage(Save(), 3, CatBusClock::NowEpochSeconds());
    EXPECT_TRUE(stop->IsEnhancedSkinApplied());
    EXPECT_EQ(stop->Object().GetComponentInChildren<SkeletonAnimation>()->Skeleton()->Skin().Name,
              Stop::EnhancedSkinName);
    // The same entry, not merely the same clip name: a replayed idle would make a new entry and
    // fail here.
    EXPECT_EQ(Clip(stop), idle);
    EXPECT_TRUE(stop->IsIdlePerformanceScheduled());
}

TEST_F(CatBusStopTest, AClipMissingFromTheRigIsNamedAndTriedAgainAtTheNextRefresh) {
    // It has no drive-off.
    AddResource("Test/Bus.skel",
                "bone root\nslot bus on root\nskin skin_1\nskin skin_2\n"
                "clip tile_object@idle_0_loop 1; root y wave 2\nclip tile_object@idle_1_loop 1; root y wave 2\n");
    AddResource("Test/Stop.xml", R"(
        <Object>
          <TileObject4010CatBusBehavior/>
          <Object name="UnlockedStateVisual"><SkeletonAnimation name="BusSpine" skeleton="Test/Bus"/></Object>
        </Object>)");
    // The test rig carries both skins and the idle clips, so the stop gets through its idle and
    // first misses a clip when the bus departs.
    const auto stop = SpawnStop("Test/Stop");
    Tick();
    Depart();
    EXPECT_TRUE(TestLog::TakeError("tile_object@running_1shot"));
    EXPECT_EQ(stop->AppliedState(), State::Idle) << "nothing was played, so nothing is recorded";
    // The applied state stayed Idle, so this refresh again sees a change to Running and looks for
    // the clip once more. The earlier error was already taken, so the one expected now must be
    // new.
    Save().MarkDirty();
    EXPECT_TRUE(TestLog::TakeError(Stop::RigFileName));
}

}  // namespace
}  // namespace qm
