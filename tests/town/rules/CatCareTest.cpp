/*
 * Exercises the care rules: feed bowls, feed that grows during time away, stray visitors,
 * happiness, and the hints cats give. Many of these are pure calculations that take a value and a
 * span of time and return the new value with the time used up, so that the caller can carry the
 * rest over. The others work on the fixture's save, where the order of calls matters: feed must be
 * placed before a stray can arrive, and an arrival must be resolved before feed is placed again.
 * The fixture's tables set the numbers that the expectations are worked out from.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Random.h"
#include "data/savedata/RecordUtils.h"
#include "support/RulesTest.h"
#include "support/TestSupport.h"
#include "town/rules/care/CatPoopLogic.h"
#include "town/rules/care/CatThinkingGuideLogic.h"
#include "town/rules/care/FeedLogic.h"
#include "town/rules/care/FeedSpawnLogic.h"
#include "town/rules/care/HappinessGuideLogic.h"
#include "town/rules/care/HappinessLogic.h"
#include "town/rules/care/HappinessTimelineBuffer.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "town/rules/care/StrayFeedPoolLogic.h"

namespace qm {
namespace {

class CatCareTest : public RulesTest {
protected:
    static constexpr int Grass = 1001, Biscuits = 2001;
    static constexpr std::int64_t Now = 1'800'000'000;

    // Grass gives a tenth of what is missing to 100, but at least 2, and Biscuits a flat 12. A
    // bowl holds 100 portions, a stray takes 21600 seconds and its pool has eight places. Each
    // MaxValue is the top of a happiness band, inclusive, and -1 leaves the last band open.
    CatCareTest()
        : RulesTest(
              {{"data_feed",
                "Index,GainFormulaType,FormulaTarget,FormulaDivisor,FormulaMin,FlatAmount\n"
                "1001,TargetDiv,100,10,2,\n2001,Flat,,,,12"},
               {"data_feed_config", "SlotMaxRegisterCount,StrayFeedArrivalIntervalSec,StrayFeedPoolSize\n100,21600,8"},
               {"data_happiness_state", "Index,MaxValue,IsUnhappy\n0,19,1\n1,39,1\n2,59,0\n3,79,0\n4,-1,0"}}) {}

    static FeedLogic& Feed() { return GameLogic::Feed(); }
    static StrayFeedLogic& Stray() { return GameLogic::StrayFeed(); }
    static CatThinkingGuideLogic& Thoughts() { return GameLogic::CatThinkingGuide(); }
};

TEST_F(CatCareTest, FeedTopsUpItsOwnBowlBeforeItTakesAnEmptyOne) {
    FeedSaveDomain& feed = Save().Feed();
    EXPECT_EQ(Feed().TryRegisterFeed(Save(), Grass).Result, FeedRegisterResult::NoOwnedFeed);
    feed.UnlockedSlotCount = 2;
    *feed.StationSlots[1] = {Grass, 80};
    feed.Inventory = {{Grass, 30}, {Biscuits, 150}};

    // The bowl with 80 takes 20 first, and the other 10 open the empty bowl at slot 0.
    EXPECT_EQ(Feed().TryRegisterFeed(Save(), Grass).MovedCount, 30);
    EXPECT_EQ(feed.StationSlots[0]->RemainingCount, 10);
    // Slot 0 has room for 90 more, but a bowl holds one kind at a time, so Biscuits find no place
    // until the Grass is withdrawn.
    EXPECT_EQ(Feed().TryRegisterFeed(Save(), Biscuits).Result, FeedRegisterResult::AllSlotsFull);

    EXPECT_EQ(Feed().WithdrawSlot(Save(), 0), 10);
    // One call fills one bowl to its limit here: 100 of the 150 Biscuits move and 50 stay in the
    // inventory.
    EXPECT_EQ(Feed().TryRegisterFeed(Save(), Biscuits).MovedCount, 100);
    EXPECT_EQ(feed.Inventory, (OrderedMap<int, int>{{Grass, 10}, {Biscuits, 50}}));
}

TEST_F(CatCareTest, CatsEatOnlyFromBowlsThatWereBought) {
    FeedSaveDomain& feed = Save().Feed();
    *feed.StationSlots[1] = {Grass, 1};
    // The portion lies in the second bowl, which is not bought yet, so it counts neither as
    // registered nor as edible until the unlock below.
    EXPECT_FALSE(FeedLogic::HasAnyRegisteredFeed(feed));
    EXPECT_FALSE(Feed().TryConsumeFeedAt(Save(), 1));

    Save().Currency().SetFreeGem(89);
    EXPECT_TRUE(Feed().TryUnlockNextSlot(Save()));
    EXPECT_FALSE(Feed().TryUnlockNextSlot(Save()));
    EXPECT_EQ(Feed().TryConsumeFeed(Save()), Grass);
    // Eating the last portion also clears the feed kind, which leaves the bowl open to another
    // feed.
    EXPECT_EQ(feed.StationSlots[1]->FeedIndex, 0);

    Save().Currency().SetFreeGem(500);
    EXPECT_TRUE(Feed().TryUnlockNextSlot(Save()));
    EXPECT_FALSE(Feed().TryUnlockNextSlot(Save()));
    // The third bowl cost 60 of the 500 gems, and the refused call after it took nothing.
    EXPECT_EQ(Save().Gem(), 440);

    // At 35, (100 - 35) / 10 gives 6 after rounding down. At 140 the target is already passed, so
    // the minimum of 2 applies.
    EXPECT_EQ(FeedLogic::CalculateHappinessGain(Feed().GetFeedData(Grass), 35), 6);
    EXPECT_EQ(FeedLogic::CalculateHappinessGain(Feed().GetFeedData(Grass), 140), 2);
}

TEST_F(CatCareTest, TheFarmCatchesUpOnTimeAway) {
    const DateTime now = DateTime::Utc(2026, 3, 1, 6);
    const auto after = [&](int hours, int emptySpots) {
        // The stamp goes through its text form and back, so a loss in formatting or parsing would
        // shift every result below.
        const auto stamp = FeedSpawnLogic::TryParseUtc(FeedSpawnLogic::FormatUtc(now.AddHours(-hours)));
        return FeedSpawnLogic::CalculateCatchUp(stamp, now, 6 * 3600, emptySpots);
    };
    EXPECT_EQ(after(5, 3), (FeedSpawnStepResult{0, now.AddHours(-5)}));
    // Thirteen hours hold two spans of six, and the hour left over is kept by setting the stamp to
    // one hour ago. When the spots run out, as after 20 hours with three spots, the stamp moves to
    // now and the rest is dropped. A stamp in the future is also pulled back to now.
    EXPECT_EQ(after(13, 3), (FeedSpawnStepResult{2, now.AddHours(-1)}));
    EXPECT_EQ(after(20, 3), (FeedSpawnStepResult{3, now}));
    EXPECT_EQ(after(20, 0), (FeedSpawnStepResult{0, now}));
    EXPECT_EQ(after(-1, 3), (FeedSpawnStepResult{0, now}));
    EXPECT_FALSE(FeedSpawnLogic::TryParseUtc("2026-03-01"));
}

TEST_F(CatCareTest, TheStrayPoolHoldsOnePickupThenOwnedKindsThenOthers) {
    using enum CatAcquisitionSource;
    std::vector<StrayFeedCatCandidate> candidates{
        {103, StrayFeed}, {102, StrayFeed}, {101, StrayFeed}, {200, Paid}, {1, Stage}};
    for (int id = 40; id >= 1; --id) candidates.push_back({id, Stage});
    const std::set owned{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 101};
    Random random(3);

    const auto pool = StrayFeedPoolLogic::BuildPool(candidates, owned, 20, random);
    ASSERT_EQ(std::set(pool.begin(), pool.end()).size(), 20u);
    // Of the three StrayFeed cats, 101 is owned already, so the pickup in front is 102 or 103. The
    // eleven owned kinds follow in ascending order, and others fill the last eight places.
    EXPECT_TRUE(pool[0] == 102 || pool[0] == 103);
    EXPECT_TRUE(std::equal(owned.begin(), owned.end(), pool.begin() + 1));
    EXPECT_EQ(StrayFeedPoolLogic::BuildPool(candidates, owned, 4, random).size(), 4u);
    // With more room than cats, the pool ends at 43: the forty Stage kinds, with the repeated one
    // counted once, and three StrayFeed cats. The Paid one stays out.
    EXPECT_EQ(StrayFeedPoolLogic::BuildPool(candidates, owned, 99, random).size(), 43u);
}

TEST_F(CatCareTest, AStrayComesAfterTheWaitAndLeavesThePool) {
    StrayFeedSaveDomain& stray = Save().StrayFeed();
    ASSERT_TRUE(Stray().TryPlaceFeed(Save(), Now));
    EXPECT_FALSE(Stray().TryPlaceFeed(Save(), Now));
    EXPECT_EQ(Stray().GetCurrentPickupCatId(Save()), stray.PoolCatIds.front());
    EXPECT_FALSE(Stray().TryProcessArrival(Save(), Now + 21599));

    Save().Currency().SetFreeGem(13);
    // The price follows the time left. Thirteen gems do not cover nearly six hours, but after one
    // hour the remaining five cost 12, which leaves one gem.
    EXPECT_FALSE(Stray().TrySkipTimeWithGems(Save(), Now + 1));
    EXPECT_TRUE(Stray().TrySkipTimeWithGems(Save(), Now + 3600));
    EXPECT_EQ(Save().Gem(), 1);
    ASSERT_TRUE(Stray().TryProcessArrival(Save(), Now + 3600));
    EXPECT_TRUE(Stray().MarkAutoEntered(Save()));
    EXPECT_FALSE(Stray().MarkAutoEntered(Save()));

    // The id is copied before the arrival is resolved, because the check afterwards needs to know
    // who left the pool.
    const int visitor = stray.ArrivedCatId;
    EXPECT_TRUE(Stray().ResolveArrival(Save(), false));
    EXPECT_EQ(stray.PoolCatIds.size(), 7u);
    EXPECT_FALSE(ListHas(stray.PoolCatIds, visitor));

    Stray().TryPlaceFeed(Save(), Now);
    Stray().TryProcessArrival(Save(), Now + 21600);
    // Resolving with false left the pool one short at seven; resolving with true brings it back to
    // eight.
    EXPECT_TRUE(Stray().ResolveArrival(Save(), true));
    ASSERT_EQ(stray.PoolCatIds.size(), 8u);
    // The front cat now holds one of eight places, and 100 / 8 rounds down to 12. Counting
    // distinct kinds instead of places would give 50.
    std::fill(stray.PoolCatIds.begin() + 1, stray.PoolCatIds.end(), 1000);
    EXPECT_EQ(Stray().GetCurrentPickupChancePercent(Save()), 12);
}

TEST_F(CatCareTest, HappinessFallsIntoBands) {
    using namespace HappinessLogic;
    EXPECT_EQ(GetState(19), HappinessState::VeryUnhappy);
    EXPECT_EQ(GetState(20), HappinessState::Unhappy);
    EXPECT_EQ(GetState(5000), HappinessState::VeryHappy);
    // A mount gain counts only in the middle band, 40 to 59: 39 and 60 stay as they are.
    EXPECT_EQ((std::array{ApplyMountGain(39, 3), ApplyMountGain(40, 3), ApplyMountGain(60, 3)}),
              (std::array{39, 43, 60}));
    EXPECT_EQ(ApplyConsecutiveLiftPenalty(3), 0);

    // This table leaves out three of the five bands. The lookup then answers Neutral and reports
    // the value, so callers still get a usable state.
    LoadTables({{"data_happiness_state", "Index,MaxValue\n0,19\n2,-1"}});
    EXPECT_EQ(GetState(20), HappinessState::Neutral);
    EXPECT_TRUE(TestLog::TakeError("value=20"));
    TestLog::AllowErrors("data_happiness_state");
}

TEST_F(CatCareTest, HappinessDriftsToTheBaselineAndDecaysToNothing) {
    using Step = HappinessTimeStepResult;
    const auto drift = [](int value, double seconds) {
        // The value climbs one point per 1800 seconds below 50 and falls one per 600 above it.
        return HappinessLogic::ApplyOnlineRegression(value, 50, 1800, 600, seconds);
    };
    EXPECT_EQ(drift(45, 1799), (Step{45, 0}));
    // Two full steps use 3600 of the 4000 seconds, and the caller keeps 400 for next time. Once
    // the baseline is reached, all the time is used up, so none is saved for a later drift.
    EXPECT_EQ(drift(45, 4000), (Step{47, 3600}));
    EXPECT_EQ(drift(45, 10000), (Step{50, 10000}));
    EXPECT_EQ(drift(60, 1300), (Step{58, 1200}));
    EXPECT_EQ(drift(50, 7), (Step{50, 7}));

    // One point goes every 1800 x 2 = 3600 seconds. At zero all the time is used up, and an
    // infinite span changes nothing.
    const auto decay = [](double seconds) { return HappinessLogic::ApplyOfflineDecay(3, 1800, 2, seconds); };
    EXPECT_EQ(decay(3599), (Step{3, 0}));
    EXPECT_EQ(decay(7300), (Step{1, 7200}));
    EXPECT_EQ(decay(12000), (Step{0, 12000}));
    EXPECT_EQ(decay(std::numeric_limits<double>::infinity()), (Step{3, 0}));
}

TEST_F(CatCareTest, TheTimelineKeepsTheNewestChangesWorthTelling) {
    HappinessTimelineBuffer timeline;
    // Eleven changes go into room for ten, so the first is dropped and the list starts at delta 2.
    // The two refused records below must not push out any more.
    for (int delta = 1; delta <= 11; ++delta) timeline.TryRecord("a", 0, delta, true);
    EXPECT_FALSE(timeline.TryRecord("a", 0, 0, true));
    EXPECT_FALSE(timeline.TryRecord("a", 0, 1, false));
    EXPECT_EQ(timeline.GetEntries("a").front().Delta, 2);
    EXPECT_EQ(timeline.GetEntries("a").back().Delta, 11);
    EXPECT_EQ(timeline.GetEntryCount("b"), 0);
}

TEST_F(CatCareTest, TheGuideFollowsTheTables) {
    using enum HappinessGuideRuleKind;
    ASSERT_EQ(HappinessGuideLogic::GetGainRules().size(), 4u);
    // The range spans both feeds: 2 is the minimum for Grass and 12 the flat gain of Biscuits.
    EXPECT_EQ(HappinessGuideLogic::GetGainRules().front(), (HappinessGuideRule{Feed, true, 2, 12}));

    LoadTables(
        {{"data_feed", "Index,GainFormulaType,FlatAmount\n1,Flat,0"},
         {"data_cat", "Index,Name,PreferredFlowerColor,HappinessDrainInterval\n1,A,Red,30\n2,B,Red,150\n3,C,Red,210"}});
    // A feed table whose only gain is 0 drops the Feed rule altogether, so Play moves to the front
    // and the table is reported.
    EXPECT_EQ(HappinessGuideLogic::GetGainRules().front().Kind, Play);
    EXPECT_TRUE(TestLog::TakeError("data_feed.csv"));
    EXPECT_EQ(HappinessGuideLogic::GetDrainRules(),
              (std::vector<HappinessGuideRule>{{OfflineDecay, false, 2, 4}, {ConsecutiveLift, false, 10, 10}}));
}

TEST_F(CatCareTest, ThePoopGuideReturnsAfterSevenCalendarDays) {
    // Calendar dates count, not hours: the first pair is only six days and two hours apart but
    // crosses seven midnights. The second pair is almost a day longer and crosses six.
    EXPECT_TRUE(CatPoopLogic::ShouldReshowGuide(DateTime(2026, 3, 1, 23), DateTime(2026, 3, 8, 1)));
    EXPECT_FALSE(CatPoopLogic::ShouldReshowGuide(DateTime(2026, 3, 1, 1), DateTime(2026, 3, 7, 23)));
}

TEST_F(CatCareTest, TwoPuzzlesEarnThreeThoughtsWithSmallTalkLast) {
    const auto a = GiveCat(), b = GiveCat(), c = GiveCat();
    const auto think = [](const auto& cat) { return Thoughts().TryConsumeGuide(Save(), *cat); };
    Thoughts().TryRecordQualifiedPlay();
    EXPECT_FALSE(think(a));
    Thoughts().TryRecordQualifiedPlay();

    // The two hints may come in either order, so they are compared as a set.
    const std::set hints{think(a).value().Type, think(b).value().Type};
    EXPECT_EQ(hints, (std::set{CatThinkingGuideType::UnownedCat, CatThinkingGuideType::Facility}));
    // A thought is still waiting for c, so this play is refused and does not count towards the
    // next two.
    EXPECT_FALSE(Thoughts().TryRecordQualifiedPlay());
    EXPECT_EQ(think(c).value().Type, CatThinkingGuideType::Default);
    EXPECT_FALSE(think(a));

    EXPECT_TRUE(Thoughts().TryRecordQualifiedPlay() && Thoughts().TryRecordQualifiedPlay());
    const auto thought = think(a);
    // Asking the same cat again repeats its thought, but each call uses up one of the three, so
    // nothing is left for b.
    EXPECT_TRUE(thought && think(a) == thought && think(a) == thought);
    EXPECT_FALSE(think(b));
}

TEST_F(CatCareTest, CatsWishForAFriendWhoLeftAndForWhatIsCheapAndLacking) {
    LoadTables({{"data_shop",
                 "Index,Category,PriceType,PriceAmount,RewardType,RewardAmount,RewardIndex\n"
                 "13,TileObject,Coin,100,TileObject,1,1003\n12,TileObject,Coin,100,TileObject,1,1002\n"
                 "11,TileObject,Coin,50,TileObject,1,1001\n10,TileObject,Coin,1,TileObject,1,1000"}});
    PlaceTile(1000);
    GiveCat(1000);
    // Kind 1001 has been adopted before but is not at home, which makes it the friend who left. It
    // is set after GiveCat so that the list holds exactly these two.
    Save().CatsDomain().SetAdoptCatAtLeastOnce({1000, 1001});

    std::set<int> products;
    for (int i = 0; i < 60; ++i) {
        const auto entries = CatThinkingGuideLogic::BuildCandidateEntries(Save());
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_GT(entries[0].TargetId, 1001);
        EXPECT_EQ(entries[1].TargetId, 1001);
        products.insert(entries[2].TargetId);
    }
    // Product 10 is the cheapest, but its tile is already placed. The choice falls between the two
    // cheapest of the rest: 11 at 50, and 12, which beats 13 at the same price by its lower index.
    // Sixty rounds make it all but certain that both turn up.
    EXPECT_EQ(products, (std::set{11, 12}));
}

}  // namespace
}  // namespace qm
