/*
 * Plays two seasonal events, the pinball and the spooky cat town, through the objects GameLogic
 * hands out, and checks their simulations and balance formulas separately. The fixture loads a
 * schedule of event periods, raises the save's level and exposes both events with the token frame
 * they share. Its tests move on by advancing the clock, so what one step leaves in the save
 * decides what the next one sees. The simulation and balance tests need no fixture: they pass
 * literal boards and tables to free functions and compare the results with exact or hand-computed
 * numbers.
 */
#include "events/frame/LiveOpsEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/pinball/SummerPinballSimulation.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/SpookyCatTownSimulation.h"
#include "support/PinballBoard.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

namespace Simulation = SummerPinballSimulation;

// Event 5 comes back in July after its June period, so a test can cross from one period into the
// next. The July row leaves ShopEndDate empty, while both June shops stay open two days past
// EndDate.
const std::string Schedule =
    "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
    "1,5,1,2026-06-08 00:00,2026-06-15 00:00,2026-06-17 00:00\n"
    "2,7,2,2026-06-08 00:00,2026-06-15 00:00,2026-06-17 00:00\n"
    "3,5,1,2026-07-08 00:00,2026-07-15 00:00,\n";

class Seasonal : public RulesTest {
protected:
    Seasonal() : RulesTest({{"data_live_ops_event_period", Schedule}}) { Save().SetLevel(100000); }

    static void Pass(double days) { Clock::Advance(TimeSpan::FromDays(days)); }

    /// Plays a hundred times through a restart, and expects every milestone once and a new cycle.
    void PlayACycle(auto& event, const std::function<void()>& play) {
        size_t milestones = 0, cycles = 0;
        const auto onMilestone = event.OnMilestoneGranted.Watch([&] { ++milestones; });
        const auto onCycle = event.OnCycleReset.Watch([&] { ++cycles; });
        Frame.AddToken(event.EventIndex, 100);
        for (int i = 0; i < 100; ++i) {
            play();
            // After the 41st play the state makes a round trip through the serialized save. The
            // counts below hold only if milestones granted before it are not granted again after
            // it.
            if (i == 40) LoadSave(Save().Serialize());
        }
        EXPECT_EQ(milestones, event.GetMilestones().size());
        EXPECT_EQ(cycles, 1u);
        // The first milestone can be earned again, because the new cycle cleared its claim.
        EXPECT_FALSE(event.IsMilestoneClaimed(event.GetMilestones()[0]->Threshold));
        EXPECT_TRUE(std::ranges::any_of(event.GetShopItems(),
                                        [&](auto* item) { return event.TryPurchaseShopItem(item->ShopItemIndex); }));
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    SummerPinballEventLogic& Pinball = GameLogic::SummerPinball();
    SpookyCatTownEventLogic& Spooky = GameLogic::SpookyCatTown();
};

TEST_F(Seasonal, ThePinballGoesThroughAFullCycleAndPaysShotsLeftInTheAir) {
    PlayACycle(Pinball, [&] {
        const int shot = Pinball.TryShoot().value();
        Pinball.RegisterPendingShot(shot, shot % 7);
        Pinball.RegisterBumperHit(0);
        // Shots whose number is a multiple of ten get no outlet result and stay in the air. With
        // consecutive numbers a hundred shots leave ten of them, hence the lower bound of 10 on
        // the payment below.
        if (shot % 10 != 0) Pinball.RegisterOutletResult(shot, -1);
    });
    const int before = Pinball.GetSeasonToken();
    const int paid = Pinball.SettlePendingShots();
    EXPECT_GE(paid, 10);
    EXPECT_EQ(Pinball.GetSeasonToken(), before + paid);
    // Settling uses the pending shots up, so a second call has nothing left to pay.
    EXPECT_EQ(Pinball.SettlePendingShots(), 0);
}

TEST_F(Seasonal, TheSpookyTownGoesThroughAFullCycle) {
    PlayACycle(Spooky, [&] {
        Spooky.EnsureExchangeOffer();
        if (!Spooky.TryExchange()) Spooky.SkipExchange();
        // A failed ASSERT returns from this lambda only, so PlayACycle would still go on with its
        // next play.
        ASSERT_TRUE(Spooky.TryEnsureHouse() && Spooky.TryKnock());
        EXPECT_EQ(Spooky.ResolvePhase(), SpookyCatTownPhase::MysteryBox);
        const auto box = Spooky.TrySelectBox(1).value();
        EXPECT_EQ(box.SeasonTokenAmount, box.BoxAmounts.at(1));
    });
}

TEST_F(Seasonal, PassesRunOutPityBringsATreeAndTheTutorialIsFree) {
    // Drawing the lower bound each time takes chance out of the encounters, so the tree at the end
    // comes from the pity count and not from a lucky roll.
    Spooky.ConfigureRandom([](int min, int) { return min; });
    while (Spooky.TryEnsureHouse() && Spooky.TryPass()) continue;
    EXPECT_EQ(Spooky.ResolvePhase(), SpookyCatTownPhase::Depleted);

    ASSERT_TRUE(Spooky.TryBeginTutorial());
    Spooky.AdvanceTutorialFrom(1);
    // No token has been added so far and the event is depleted, yet the tutorial's knock goes
    // through.
    ASSERT_TRUE(Spooky.TryKnock());
    EXPECT_EQ(Spooky.TrySelectBox(2)->Result, MysteryBoxResult::Top);
    for (int step = 3; step <= 6; ++step) Spooky.AdvanceTutorialFrom(step);

    Frame.AddToken(Spooky.EventIndex, 500);
    int knocks = 0;
    // The encounter is checked first, so the loop stops at the tree before it asks for another
    // house or spends another knock.
    while (Spooky.GetCurrentEncounter() == EncounterType::House && Spooky.TryEnsureHouse() && Spooky.TryKnock()) {
        // Settles the box without a choice, so that the next turn does not start with one still
        // waiting.
        Spooky.SettlePendingBoxOnExpiry();
        ++knocks;
    }
    // Only the knocks of this loop are counted, so the match also shows that the tutorial's knock
    // used up none of the pity.
    EXPECT_EQ(knocks, Spooky.GetAdSkipTreePityKnockCount());
    EXPECT_EQ(Spooky.GetCurrentEncounter(), EncounterType::AdSkipTree);
}

TEST_F(Seasonal, MissionsStepOrCarryOverAndStartAgainEachDay) {
    LoadTables(
        {{"data_live_ops_event_period", Schedule},
         {"data_liveops_summer_pinball_daily_mission",
          "MissionIndex,SlotIndex,MissionType,TargetAmount,TargetAmountSteps,RewardType,RewardAmount,DailyClaimLimit\n"
          "1,1,Login,1,,BeachBall,2,1\n2,2,PlayGame,3,,BeachBall,1,0\n"
          "4,3,FeedCat,1,,Coin,1,1\n5,3,UpgradeFacility,2,2|5,Coin,1,2\n"}});
    using enum SummerPinballMissionType;
    Pinball.EnsureDailyReset();
    // These 9 must be lost. Added to the 7 below they would make 16 and let mission 2 be claimed
    // five times instead of twice.
    Pinball.AddMissionProgress(PlayGame, 9);
    EXPECT_FALSE(Pinball.HasClaimableMission()) << "nothing counts before the event is entered";

    Pinball.MarkEventEntered();
    for (const auto type : {PlayGame, FeedCat, UpgradeFacility}) Pinball.AddMissionProgress(type, 7);
    std::vector<int> claims;
    for (int mission = 1; mission <= 5; ++mission) {
        while (Pinball.TryClaimMissionReward(mission)) claims.push_back(mission);
    }
    // Mission 1 is claimable by logging in, without any AddMissionProgress. Mission 2 has no daily
    // limit and carries its surplus over: 7 - 3 - 3 leaves 1 after two claims. Mission 5 pays its
    // step of 2 and then waits for 5. Index 3 is not in the table and is refused.
    EXPECT_EQ(claims, (std::vector{1, 2, 2, 5}));
    // 2 from the login and 1 from each of the two PlayGame claims.
    EXPECT_EQ(Pinball.GetBeachBallCount(), 4);
    // A stepped mission drops its surplus: of the 7 only 2 count, so the next step of 5 is not
    // reached yet.
    EXPECT_EQ(std::pair(Pinball.GetMissionProgress(5), Pinball.GetMissionTargetAmount(5)), std::pair(2, 5));

    Pass(1);
    Pinball.EnsureDailyReset();
    EXPECT_EQ(Pinball.GetMissionProgress(2), 0);
    EXPECT_TRUE(Pinball.IsMissionClaimableNow(1));
}

TEST_F(Seasonal, TheShopRefundsKeepsLimitsAndOutlastsItsEndOnlyForAnOpenWindow) {
    LoadTables({{"data_live_ops_event_period", Schedule},
                {"data_liveops_summer_pinball_shop",
                 "ShopItemIndex,RewardType,RewardIndex,RewardAmount,CostSeasonToken,PurchaseLimit,RequireBeachPackage\n"
                 "1,Gem,-1,1,5,0,1\n2,Coin,-1,1,10,2,0\n3,TileObject,-1,1,10,0,0\n4,Coin,-1,7,0,1,0\n"}});
    Frame.MarkParticipated(Pinball.EventIndex);
    Pinball.AddSeasonToken(50);
    // Item 1 is first in the table but listed last, as it requires the beach package.
    EXPECT_EQ(Pinball.GetShopItems().back()->ShopItemIndex, 1);
    // Both calls run, since || goes on after a false. Item 3 costs 10, and the balance of 50
    // checked below shows that its failed purchase took nothing in the end.
    EXPECT_FALSE(Pinball.TryPurchaseShopItem(1) || Pinball.TryPurchaseShopItem(3));
    EXPECT_TRUE(TestLog::TakeError("ShopItemIndex=3"));
    // A free item is sold without a spend, which would be refused, and then keeps to its limit.
    const int coins = Save().Coin();
    EXPECT_TRUE(Pinball.TryPurchaseShopItem(4));
    EXPECT_FALSE(Pinball.TryPurchaseShopItem(4));
    EXPECT_EQ(std::pair(Save().Coin(), Pinball.GetSeasonToken()), std::pair(coins + 7, 50));

    Pass(6);
    // The session opens before the shop's end and keeps it selling after the next day has passed.
    Pinball.BeginShopSession();
    Pass(1);
    // The limit of 2 refuses the third purchase; two at 10 each bring 50 down to 30.
    for (const bool sells : {true, true, false}) EXPECT_EQ(Pinball.TryPurchaseShopItem(2), sells);
    EXPECT_EQ(Pinball.GetSeasonToken(), 30);
    Pinball.EndShopSession();
    EXPECT_FALSE(Pinball.IsShopAvailable());
    EXPECT_TRUE(Pinball.HasPendingShopClosedNotice());

    Pinball.ClearSeasonTokenOnShopClosed();
    Frame.MarkEventCompleted(Pinball.EventIndex);
    // 6 + 1 + 24 days make 31, which leads from the June period into the July one, where the
    // completion marked above no longer counts.
    Pass(24);
    EXPECT_TRUE(Pinball.IsParticipationAllowed()) << "a new period";
}

TEST(PinballSimulation, FallsBitForBitAndEndsTheSameWayForTheSameSeed) {
    const SummerPinballBoardLayout board = MakePinballBoard();
    auto ball = Simulation::CreateBall(0, 5, 1);
    Simulation::Step({{}, {}, board.Outlets, 0.2f}, {}, ball);
    // Comparing the bits leaves no rounding tolerance, so any change in the order or precision of
    // the float arithmetic shows up here.
    EXPECT_EQ(std::bit_cast<uint32_t>(ball.Velocity.y), 0xBE9E8CA1u);
    EXPECT_EQ(std::bit_cast<uint32_t>(ball.Position.y), 0x409FE838u);

    std::set<int> outlets;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        ball = Simulation::SimulateToCompletion(board, {}, 1.9f, 11, seed);
        EXPECT_TRUE(!ball.WasForcedSettle && ball.BumperHits1 > 0);
        EXPECT_EQ(ball.Position, Simulation::SimulateToCompletion(board, {}, 1.9f, 11, seed).Position);
        outlets.insert(ball.OutletIndex);
    }
    EXPECT_GT(outlets.size(), 2u);
}

TEST(PinballSimulation, ABallOnAShelfRestsIsNudgedAndIsSettledByForce) {
    // The shelf's top is at 2 + 0.1 = 2.1 and reaches 90 to each side, so a ball started at 2.31
    // comes to rest and cannot roll off. It is settled after 900 steps, into outlet 4 at 0 to 1
    // and not the distant one at 20 to 21.
    const SummerPinballBoardLayout shelf(
        {{.Kind = SummerPinballShapeKind::Box, .Center = {0, 2}, .HalfExtents = {90, 0.1f}}}, {},
        {{3, 20, 21, -1, 0}, {4, 0, 1, -1, 0}}, 0.2f);
    const auto ball = Simulation::SimulateToCompletion(shelf, {}, 0, 2.31f, 1);
    EXPECT_EQ(std::tuple(ball.CollisionCount, ball.Steps, ball.OutletIndex), std::tuple(0, 900, 4));
    EXPECT_TRUE(ball.WasForcedSettle && ball.NudgeCount > 1);
}

TEST(SpookyBalance, ValuesPassingAndPity) {
    using namespace SpookyCatTownSimulation;
    const Table table({.EncounterWeightHouse = 900,
                       .EncounterWeightTree = 100,
                       .EncounterWeightExchange = 0,
                       .AdSkipTreePityKnockCount = 2},
                      {{2, 1, 30, 30}, {1, 3, 10, 10}}, {});
    // Tier 2 has weight 1 and pays 30, tier 1 has weight 3 and pays 10, so the mean is (30 + 3 *
    // 10) / 4 = 15. A pass count of -1 gives this value of knocking at once.
    EXPECT_DOUBLE_EQ(OptimalStrategyExpectedValue(table, -1), 15);
    // With one pass, tier 1 is passed because 10 is less than the 15 expected next: 1/4 * 30 + 3/4
    // * 15 = 18.75.
    EXPECT_DOUBLE_EQ(OptimalStrategyExpectedValue(table, 1), 18.75);
    EXPECT_EQ(OptimalKnockTierThresholds(table, 1), (std::vector{1, 2}));
    EXPECT_DOUBLE_EQ(FixedThresholdStrategyExpectedValue(table, 2, 1), 18.75);
    // No tier reaches the threshold of 5, so both passes are used: 1 + 2 = 3 houses.
    EXPECT_DOUBLE_EQ(HousesPerKnock(table, 5, 2), 3);
    // A tree comes first with chance 0.1 and is otherwise forced second, so it takes 0.1 * 1 + 0.9
    // * 2 = 1.9 encounters on average.
    EXPECT_DOUBLE_EQ(AdSkipTreeEffectiveRate(table), 1 / 1.9);
}

}  // namespace
}  // namespace qm
