/*
 * Checks town scoring against a small rule table and one two-hour season, W1. A score is a fixed
 * part worked out from the save plus weekly points booked on the season's record. The moment is
 * passed in as an argument, so tests can step across the closing and ending times without waiting.
 */
#include <gmock/gmock.h>

#include "logic/rank/TownRankRewardLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using enum WeeklyScoreKind;

class TownRankTest : public RulesTest {
protected:
    // Each source has its own size, so a wrong sum shows which part is off. The save is emptied
    // after the base is built, which leaves level 10 as the one source of score: 10 points.
    TownRankTest()
        : RulesTest({
              {"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nMoleWorkshop,LevelReached,50"},
              {"data_town_score_config",
               "ScorePerOwnedCat,ScorePerUnlockedRegion,ScorePerClearedLevel,MaxOwnedCatScore\n20,100,1,50"},
              {"data_tile_object_level", "TileObjectId,Level,Score\n1000,1,7"},
              {"data_town_rank_period",
               "Index,SeasonId,StartDate,ScoreCloseDate,EndDate\n"
               "1,W1,2026-06-10T12:00Z,2026-06-10T13:30Z,2026-06-10T14:00Z"},
          }) {
        Save().SetCoin(0);
        Save().Cats().clear();
        Save().PlacedTiles().clear();
        Save().SetLevel(10);
    }

    const DateTime Start = DateTime::Utc(2026, 6, 10, 12);
    const DateTime Close = Start.AddMinutes(90);
    const DateTime End = Start.AddHours(2);
};

TEST_F(TownRankTest, TheFixedScoreCapsCatsAndCountsObjectsOnceTheWorkshopOpens) {
    const auto first = GiveCat();
    PlaceTile(1000);
    // The placed object adds nothing yet, because MoleWorkshop opens at level 50.
    EXPECT_EQ(TownScoreLogic::CalculateTotalScore(Save()), 20 + 10);

    GiveCat();
    const auto chosen = GiveCat();
    Save().Town().TryUnlockRegion(1);
    Save().SetLevel(50);
    // Three cats would give 60 and are cut to 50; region 1 adds 100, level 50 adds 50 and the
    // object its 7.
    EXPECT_EQ(TownScoreLogic::CalculateTotalScore(Save()), 50 + 100 + 50 + 7);

    Save().Profile().SetRepresentativeCatInstanceId(chosen->CatInstanceId);
    EXPECT_EQ(TownScoreLogic::ResolveRepresentativeCat(Save()), chosen);
    // The chosen cat was given last, so this removes it while its id stays in the profile; the
    // first cat then stands in.
    Save().Cats().pop_back();
    EXPECT_EQ(TownScoreLogic::ResolveRepresentativeCat(Save()), first);
}

TEST_F(TownRankTest, WeeklyPointsStopAtTheirCapAndOutsideTheSeason) {
    EXPECT_EQ(WeeklyScoreLogic::AddWeeklyScore(Save(), LevelProgress, End), 0);
    EXPECT_TRUE(Save().TownRank().TownRankSeasons().empty());
    EXPECT_EQ(TownScoreLogic::CalculateDisplayScore(Save(), End), 10);

    EXPECT_EQ(WeeklyScoreLogic::AddHappinessRaiseScore(Save(), 2998, Start), 2998);
    // The call returns what was booked, not what was asked for: 2998 + 2 reaches the cap of 3000.
    EXPECT_EQ(WeeklyScoreLogic::AddHappinessRaiseScore(Save(), 5, Start), 2);
    for (int cat = 0; cat < 51; ++cat) WeeklyScoreLogic::AddWeeklyScore(Save(), CatAcquire, Start);
    WeeklyScoreLogic::AddWeeklyScore(Save(), WinStreakEnter, Start);
    WeeklyScoreLogic::AddTileObjectAcquireScore(Save(), 1000, Start);
    WeeklyScoreLogic::AddTileObjectAcquireScore(Save(), 1043, Start);

    std::vector<int> tallies;
    const auto record = Save().TownRank().FindTownRankSeason("W1");
    for (const auto& entry : WeeklyScoreLogic::GetWeeklyScoreBreakdown(record.get())) tallies.push_back(entry.Score);
    EXPECT_THAT(tallies, testing::ElementsAre(100, 33, 0, 500, 0, 3000, 0, 0));
    // The tallies add up to 100 + 33 + 500 + 3000 = 3633. No cat was put in the save, so the fixed
    // part stays 10.
    EXPECT_EQ(TownScoreLogic::CalculateDisplayScore(Save(), Start), 10 + 3633);
}

TEST_F(TownRankTest, TheFixedScoreFreezesAndTheRewardOpensAsScoringCloses) {
    WeeklyScoreLogic::AddWeeklyScore(Save(), LevelProgress, Start);
    Save().SetLevel(20);
    EXPECT_EQ(WeeklyScoreLogic::AddWeeklyScore(Save(), LevelProgress, Close), 10);
    const auto record = Save().TownRank().FindTownRankSeason("W1");
    const auto forgotten = Save().TownRank().GetOrCreateTownRankSeason("W0");
    EXPECT_TRUE(TownRankSnapshotLogic::BackfillClosedSeasons(Save(), 20, Close));
    EXPECT_EQ(forgotten->FixedScoreSnapshot, 20);
    // The save is worth 20 by now, but the record keeps the 10 it took while the level was 10. W0
    // had no snapshot and received the 20 passed in.
    EXPECT_EQ(TownRankSnapshotLogic::ResolveFixedScoreForSeason(record.get(), 20, true), 10);

    EXPECT_FALSE(TownRankClaimLogic::HasClaimableReward(Save(), Close));
    record->Participation = RankParticipationState::Entered;
    EXPECT_FALSE(TownRankClaimLogic::HasClaimableReward(Save(), Close.AddSeconds(-1)));
    EXPECT_EQ(TownRankClaimLogic::FindClaimableSeason(Save(), Close), record);
    record->RewardState = RankRewardState::Claimed;
    EXPECT_FALSE(TownRankClaimLogic::HasClaimableReward(Save(), Close));
}

TEST_F(TownRankTest, AShortSeasonHasShortWindows) {
    using namespace TownRankSeasonLogic;
    EXPECT_EQ(GetNotifTimeUtc("W1"), Close.AddMinutes(-30));
    // Ten minutes of scoring cannot hold a 30-minute notice, so it falls halfway, at minute 5.
    EXPECT_EQ(NotifTimeFor({.StartUtc = Start, .ScoreCloseUtc = Start.AddMinutes(10)}), Start.AddMinutes(5));
    EXPECT_FALSE(IsInAccelerateWindow(Start.AddMinutes(44)));
    // The window opens at half of the 90 scoring minutes and excludes Close, where aggregation
    // takes over.
    EXPECT_TRUE(IsInAccelerateWindow(Start.AddMinutes(45)));
    EXPECT_FALSE(IsInAccelerateWindow(Close));
    EXPECT_TRUE(IsInAggregationWindow(Close));
    EXPECT_FALSE(IsInAggregationWindow(End));
}

TEST(TownRankReward, TheFirstTierThatCoversARankCounts) {
    using enum TownRankBoundType;
    const TownRankRewardTierData tiers[] = {{1, AbsoluteRank, 1}, {2, Percentile, 10}, {3, Fallback}};
    // Each case is rank, participants, expected tier. Ten percent rounds up: of 1001 it is 100.1,
    // so rank 101 still gets tier 2, while of 1000 it falls to tier 3. Ranks below 1 or beyond the
    // participants get none.
    const int cases[][3] = {{1, 1, 1}, {100, 1000, 2}, {101, 1000, 3}, {101, 1001, 2}, {0, 10, 0}, {11, 10, 0}};
    for (const auto& [rank, participants, index] : cases) {
        const auto* tier = TownRankRewardLogic::ResolveTier(rank, participants, tiers);
        EXPECT_EQ(tier ? tier->Index : 0, index) << rank << " of " << participants;
    }
    EXPECT_EQ(TownRankRewardLogic::ResolvePreviewTier(3, tiers), &tiers[2]);
    EXPECT_EQ(TownRankRewardLogic::ResolvePreviewTier(4, tiers), nullptr);
}

}  // namespace
}  // namespace qm
