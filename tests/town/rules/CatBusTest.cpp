/*
 * Drives the cat bus through whole trips: cats board, outcomes are settled at departure, a log and
 * flowers unfold with time, and a claim returns some cats and puts the others in a queue of
 * missing ones. Time is passed in as epoch seconds, so a test moves the clock by choosing a
 * number. The fixture supplies small tables and a seeded random source, and SendBus replaces the
 * rolled outcomes with known ones. A slot must be claimed before it can carry another bus, and
 * missing cats are rescued from the head of their queue.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Random.h"
#include "data/gamedata/rows/CatCareData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"
#include "support/TestSupport.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/windows/result/ResultAdoption.h"

namespace qm {
namespace {

class CatBusTest : public RulesTest {
protected:
    // Arrival has to agree with the TripDurationSec of 9000 in the table below; changing one
    // without the other breaks the claims and the log timings.
    static constexpr std::int64_t Start = 1'800'000'000, Arrival = Start + 9000, Day = 86400;

    // Level 20 clears the unlock at level 10. Every fifth level counts as an adoption level, which
    // makes the recovery levels in the queue tests 5, 10, 15 and so on. Five seats and a queue of
    // three are small enough to overflow in two trips.
    CatBusTest()
        : RulesTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nCatBus,LevelReached,10"},
                     {"data_cat_bus_config", "SeatCount,TripDurationSec,MissingQueueCapacity\n5,9000,3"}}) {
        Save().SetLevel(20);
        CatBusLogic::ConfigureAdoptionLevelPredicate([](int level) { return level % 5 == 0; });
    }

    static CatBusLogic& Bus() { return GameLogic::CatBus(); }
    static CatBusSlotSaveRecord& Slot() { return *Save().CatBus().Slots()[0]; }

    static std::vector<std::string> GiveCats(int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back(GiveCat(1000 + i)->CatInstanceId);
        return ids;
    }

    // The departure time is fixed at Start, so a test only varies the cats and the slot.
    DepartFailure Depart(const std::vector<std::string>& ids, int slotIndex = 0) {
        return Bus().Depart(Save(), slotIndex, ids, Start, _random).Failure;
    }

    /// Sends a bus whose first cats will go missing, and each of whose cats finds two blue flowers.
    std::vector<std::string> SendBus(int missingCount, std::vector<std::string> ids = GiveCats(5)) {
        EXPECT_EQ(Depart(ids), DepartFailure::None);
        // The departure has already stored an outcome for each passenger, so overwriting it here
        // decides what the claim will find. With a missingCount of 2, seats 0 and 1 go missing and
        // seats 2 to 4 return. The five cats carry ten flowers between them.
        for (const auto& passenger : Slot().Passengers) {
            passenger->IsReturned = passenger->SeatIndex >= missingCount;
            passenger->FlowerColor = FlowerColor::Blue;
            passenger->FlowerAmount = 2;
        }
        return ids;
    }

    Random _random{7};
};

TEST_F(CatBusTest, ARefusedDepartureChangesNothing) {
    const auto ids = GiveCats(5);
    // The whole serialized save is compared after the five refusals, so a partial change made
    // before a later check fails would show up.
    const std::string before = Save().Serialize();
    EXPECT_EQ(Depart(ids, 2), DepartFailure::InvalidSlot);
    EXPECT_EQ(Depart(ids, 1), DepartFailure::SlotUnavailable);
    EXPECT_EQ(Depart({ids.begin(), ids.end() - 1}), DepartFailure::SeatCountMismatch);
    EXPECT_EQ(Depart({ids[0], ids[1], ids[2], ids[3], ids[0]}), DepartFailure::DuplicateSeat);
    EXPECT_EQ(Depart({ids[0], ids[1], ids[2], ids[3], "stranger"}), DepartFailure::CatNotOwned);
    EXPECT_EQ(Save().Serialize(), before);

    EXPECT_EQ(Depart(ids), DepartFailure::None);
    EXPECT_EQ(Depart(GiveCats(5)), DepartFailure::SlotBusy);
    Save().SetLevel(1);
    // Slot 0 is still busy here, yet the answer is Locked: the feature check comes before the slot
    // check.
    EXPECT_EQ(Depart(ids), DepartFailure::Locked);
}

TEST_F(CatBusTest, OutcomesFollowTheirChances) {
    // The flower range is given backwards on purpose of the check: 3 and 1 must still yield the
    // amounts 1, 2 and 3 for returning cats. Missing cats yield 0 or 1 whatever this range says.
    const CatBusConfigData config{.MissingChancePercent = 20, .ReturnFlowerMin = 3, .ReturnFlowerMax = 1};
    FlowerCounts colors;
    std::set<int> returnedAmounts, missingAmounts;
    int missingCount = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto outcome = CatBusLogic::RollPassengerOutcome(config, FlowerColor::Yellow, _random);
        ++colors[outcome.FlowerColor];
        missingCount += !outcome.IsReturned;
        (outcome.IsReturned ? returnedAmounts : missingAmounts).insert(outcome.FlowerAmount);
    }
    // Twenty percent of 4000 is 800. The preferred colour takes half of all rolls and Red a
    // quarter; the margins leave about four standard deviations for chance.
    EXPECT_NEAR(missingCount, 800, 100);
    EXPECT_NEAR(colors[FlowerColor::Yellow], 2000, 120);
    EXPECT_NEAR(colors[FlowerColor::Red], 1000, 120);
    EXPECT_EQ(returnedAmounts, (std::set{1, 2, 3}));
    EXPECT_EQ(missingAmounts, (std::set{0, 1}));
}

TEST_F(CatBusTest, FavouritesBoardLast) {
    const auto ids = GiveCats(8);
    for (int i = 0; i < 5; ++i) Save().Cats()[i]->IsFavorite = true;
    EXPECT_EQ(Bus().GetBoardingCandidates(Save()).front()->CatInstanceId, ids[5]);
    const auto picked = CatBusLogic::PickRandomBoardingCandidates(Save().Cats(), 5, _random);
    ASSERT_EQ(std::set(picked.begin(), picked.end()).size(), 5u);
    // Only three cats are not favourites, so all three must fill the first places, in an order
    // left to chance, before two favourites take the remaining seats.
    EXPECT_TRUE(std::is_permutation(picked.begin(), picked.begin() + 3, ids.begin() + 5));
}

TEST_F(CatBusTest, TheLogUnfoldsWithTheFlowersAndIsTheSameAfterARestart) {
    SendBus(2);
    const auto story = [] {
        std::vector<std::tuple<std::string, int, float>> lines;
        // Each line is copied out as plain values, with the cat given by its id, so that the story
        // can be compared across a reload of the save.
        for (const auto& entry : Bus().GetRevealedTripLog(Save(), 0, Arrival))
            lines.emplace_back(entry.Cat->CatInstanceId, entry.VariantSeed, entry.RevealThreshold);
        return lines;
    };
    const auto told = story();
    // Sixteen lines in all. Five of them are FlowerFound, one for every two of the ten flowers.
    EXPECT_EQ(told.size(), 5u + 2 + 9);
    LoadSave(Save().Serialize());
    EXPECT_EQ(story(), told);

    for (std::int64_t now = Start; now <= Arrival; now += 100) {
        const auto log = Bus().GetRevealedTripLog(Save(), 0, now);
        const auto count = [&](CatBusTripLogKind kind) {
            return std::ranges::count(log, kind, &CatBusTripLogEntry::Kind);
        };
        const int flowers = Bus().GetRevealedFlowers(Save(), 0, now)[FlowerColor::Blue];
        // Ten flowers spread over 9000 seconds give one every 900. At 2700 seconds, three flowers
        // are out but only one FlowerFound line, because a line stands for a full pair.
        EXPECT_EQ(flowers, (now - Start) / 900);
        EXPECT_EQ(count(CatBusTripLogKind::FlowerFound), flowers / 2);
        // No Tangled line may appear in the first fifth of the trip, 1800 of 9000 seconds.
        EXPECT_TRUE(now >= Start + 1800 || count(CatBusTripLogKind::Tangled) == 0);
    }
}

TEST_F(CatBusTest, AClaimSortsTheCatsAndPushesOutThoseMissingLongest) {
    const auto first = SendBus(2);
    // Cats on the bus still count as owned; after the claim the two missing ones do not, which
    // leaves three.
    EXPECT_EQ(CatSpawnLogic().GetOwnedCatCount(Save()), 5);
    EXPECT_EQ(Bus().ClaimArrival(Save(), 0, Arrival - 1).Failure, ClaimFailure::NotArrived);
    EXPECT_EQ(Bus().ClaimArrival(Save(), 0, Arrival).Returned, Save().Cats());
    EXPECT_EQ(Bus().ClaimArrival(Save(), 0, Arrival).Failure, ClaimFailure::NotArrived);
    EXPECT_EQ(CatSpawnLogic().GetOwnedCatCount(Save()), 3);
    // All five cats' flowers are paid, including those of the two that went missing.
    EXPECT_EQ(Save().Currency().FlowerBlue(), 10);

    const auto analytics = RecordedAnalytics::Install();
    const auto second = SendBus(4);
    // Two cats already wait and four more arrive, so six compete for three places. The oldest
    // three leave: both from the first trip and then the first of the second, which is why one cat
    // is in Missing and PushedOut at once.
    const ClaimResult result = Bus().ClaimArrival(Save(), 0, Arrival);
    ASSERT_EQ(result.PushedOut.size(), 3u);
    EXPECT_EQ(result.PushedOut.front()->Cat->CatInstanceId, first[0]);
    EXPECT_EQ(result.PushedOut.back(), result.Missing.front());
    EXPECT_EQ(Bus().TryPeekRescueTarget(Save())->Cat->CatInstanceId, second[1]);
    EXPECT_EQ(analytics->Count("spend_virtual_currency"), 3);
}

TEST_F(CatBusTest, ACostumeHandedOnDuringTheTripStaysWithItsNewWearer) {
    constexpr int Hat = 1001;
    Save().CatsDomain().CatSkin()[Hat] = 1;
    const auto ids = GiveCats(5);
    const auto traveller = Save().Cats().front(), homebody = GiveCat();
    ASSERT_TRUE(GameLogic::CatSkin().TryEquipSkin(Save(), *traveller, Hat));
    SendBus(0, ids);
    // There is one copy of the hat and the traveller left wearing it, but a cat on the bus does
    // not hold its copy back. The claim must therefore take it off the traveller, or one copy
    // would be worn twice.
    ASSERT_TRUE(GameLogic::CatSkin().TryEquipSkin(Save(), *homebody, Hat));
    Bus().ClaimArrival(Save(), 0, Arrival);
    EXPECT_TRUE(traveller->EquippedSkins.empty());
    EXPECT_EQ(CatSkinLogic::GetAllEquippedSkinIds(*homebody), std::vector{Hat});
}

TEST_F(CatBusTest, MissingCatsComeHomeInOrder) {
    const auto ids = SendBus(3);
    Bus().ClaimArrival(Save(), 0, Arrival);
    // Three missing cats reserve the adoption levels 5, 10 and 15, so the next new cat can come at
    // 20.
    EXPECT_EQ(Bus().ResolveNextNewCatLevel(Save(), 4), 20);
    EXPECT_TRUE(Bus().ShouldRescueAtLevel(Save(), 5));
    EXPECT_FALSE(Bus().TryRescueHead(Save(), ids[1]));
    EXPECT_TRUE(TestLog::TakeError("TryRescueHead"));

    // Rescue is limited to the head of the queue, but a cat further back can be abandoned. The
    // third cat then moves up to ordinal 2, and its recovery level drops from 15 to 10.
    EXPECT_TRUE(Bus().TryAbandonMissing(Save(), ids[1]));
    const MissingCatView last = Bus().GetMissingQueueView(Save(), 4).back();
    EXPECT_EQ(last.Ordinal, 2);
    EXPECT_EQ(last.RecoveryLevel, 10);
    // Only one multiple of five, 2147483645, still fits in an int above this level. The second cat
    // finds none and gets 0 with an error, so the search must stop before the level overflows.
    EXPECT_EQ(Bus().GetMissingQueueView(Save(), std::numeric_limits<int>::max() - 5).back().RecoveryLevel, 0);
    EXPECT_TRUE(TestLog::TakeError("ResolveRecoveryLevels"));

    PendingCatAdoptSession::HoldRescue(1000, ids[0]);
    const auto offered = PendingCatAdoptSession::TryResolveRescueTarget(Save());
    ASSERT_TRUE(offered);
    // The offer holds an id and looks the cat up in the queue. Once the cat is home, that lookup
    // finds nothing and the session no longer has a candidate.
    EXPECT_EQ(Bus().TryRescueHead(Save(), ids[0]), offered);
    EXPECT_EQ(Save().Cats().back(), offered);
    EXPECT_FALSE(PendingCatAdoptSession::TryResolveRescueTarget(Save()));
    EXPECT_FALSE(PendingCatAdoptSession::HasCandidate());
}

/// A cat that comes home under the id of one at home, as a town restored from an older build could hold, takes an id of
/// its own: the town would be one that no restore takes. The rescue checks the id that it offered first.
TEST_F(CatBusTest, ACatComingHomeUnderTheIdOfOneAtHomeTakesAnIdOfItsOwn) {
    const auto ids = SendBus(2);
    const auto namesakeOfMissing = GiveCat(), namesakeOfRider = GiveCat();
    // The shared ids are set after departure, so the clash first matters when the claim brings the
    // rider in, and again at the rescue.
    namesakeOfMissing->CatInstanceId = ids[0];
    namesakeOfRider->CatInstanceId = ids[4];

    const ClaimResult claim = Bus().ClaimArrival(Save(), 0, Arrival);
    ASSERT_EQ(claim.Returned.size(), 3u);
    const auto rider = claim.Returned.back();
    EXPECT_NE(rider->CatInstanceId, ids[4]);
    EXPECT_EQ(Save().GetCatByInstanceId(ids[4]), namesakeOfRider);
    EXPECT_EQ(Save().GetCatByInstanceId(rider->CatInstanceId), rider);
    EXPECT_EQ(claim.Returned[0]->CatInstanceId, ids[2]);

    const auto analytics = RecordedAnalytics::Install();
    const auto head = Bus().TryPeekRescueTarget(Save());
    ASSERT_EQ(head->Cat->CatInstanceId, ids[0]);
    ASSERT_TRUE(CatBusUiUtil::TryRescueMissingCat(ids[0]));
    // The record was found under the offered id and renamed on its way in. Whatever runs after the
    // rescue, here the presentation queue, the analytics and the coin total, has to use the new
    // id, or it would reach the namesake.
    const auto rescued = head->Cat;
    EXPECT_NE(rescued->CatInstanceId, ids[0]);
    EXPECT_EQ(Save().GetCatByInstanceId(ids[0]), namesakeOfMissing);
    EXPECT_EQ(Save().GetCatByInstanceId(rescued->CatInstanceId), rescued);
    EXPECT_EQ(CatBusRescuePresentationQueue::TryDequeue(), rescued->CatInstanceId);
    EXPECT_EQ(analytics->Last<std::string>("cat_bus_rescue", "cat_instance_id"), rescued->CatInstanceId);
    ResultAdoption::RecordAdoptionCandidateCoinTotal({.Cat = rescued, .IsRescue = true}, 5);
    EXPECT_EQ(rescued->CoinTotal, 5);
    EXPECT_EQ(namesakeOfMissing->CoinTotal, 0);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "takes a new one"), 2);
}

TEST_F(CatBusTest, ThePassAddsUpToThirtyDaysAndOpensTheSecondSlot) {
    // Days left and days granted add up to at most 30: 2 + 7 gives 9, while 2 + 40 is cut to 30. A
    // pass that ran out three days ago counts from now, so 7 stays 7.
    const std::tuple<int, int, int> daysLeftGrantedAndResulting[] = {{2, 7, 9}, {2, 40, 30}, {-3, 7, 7}};
    for (const auto& [left, granted, resulting] : daysLeftGrantedAndResulting)
        EXPECT_EQ(CatBusLogic::CalculateExtendedPackageExpiry(Start + left * Day, Start, granted, 30),
                  Start + resulting * Day);

    const auto ids = GiveCats(5);
    // The pass is earned through a call that takes no time, so this test works from the server
    // clock and not from Start.
    const std::int64_t now = ServerTimeProvider::NowEpochSeconds();
    EXPECT_FALSE(Bus().NeedsSlotAttention(Save(), 0, now));
    GiveCat();
    // Five cats could fill the bus, but the slot asks for attention only once there is a sixth.
    EXPECT_TRUE(Bus().NeedsSlotAttention(Save(), 0, now));
    EXPECT_FALSE(Bus().NeedsSlotAttention(Save(), 1, now));

    GameLogic::Reward().EarnGameItem({GameItemType::CatBusPass, 1}, GameItemSource::ShopPurchase);
    EXPECT_TRUE(Bus().Depart(Save(), 1, ids, now, _random).IsSuccess());
    EXPECT_FALSE(Bus().NeedsSlotAttention(Save(), 1, now));
    EXPECT_FALSE(Bus().IsPackageActive(Save(), now + 2 * Day));
    // The pass has run out by now, yet a bus that left under it still calls for attention and can
    // be claimed.
    EXPECT_TRUE(Bus().NeedsSlotAttention(Save(), 1, now + 2 * Day));
    EXPECT_TRUE(Bus().ClaimArrival(Save(), 1, now + 2 * Day).IsSuccess());
}

}  // namespace
}  // namespace qm
