/*
 * Checks the window that breaks a town's score into rows of lasting points and rows of weekly
 * points. The fixture feeds it small score and season tables, and the tests write cats, level and
 * season points straight into the save before they open the window. It is then read back through
 * node names: which rows are active, what the totals say, and which window a tap brings to the
 * top. The save has to be filled before Open, and a later change is looked for only after the
 * window is closed and opened again.
 */
#include <gtest/gtest.h>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "support/WindowTest.h"
#include "ui/cells/TownScoreItemCell.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/rank/TownScoreWindow.h"

namespace qm {
namespace {

class TownScore : public WindowTest {
protected:
    // The clock stands inside the one season; the workshop stays shut at level 10.
    TownScore()
        : WindowTest({
              {"data_town_score_config",
               "ScorePerOwnedCat,ScorePerUnlockedRegion,ScorePerClearedLevel,MaxOwnedCatScore\n20,100,1,50"},
              {"data_town_rank_period",
               "Index,SeasonId,StartDate,ScoreCloseDate,EndDate\n"
               "1,W1,2026-06-10T11:00Z,2026-06-10T13:30Z,2026-06-10T14:00Z"},
          }) {
        // Starting with no cats lets the tests count owned cats from zero. Level 10 at 1 point a
        // level gives the 10 points that the lasting totals below include.
        Save().Cats().clear();
        Save().SetLevel(10);
    }

    // Each cat is built with the same argument, so several calls give several like records. They
    // still score one by one: four of them must reach the cap of 50, while a single one would give
    // only 20.
    static void GiveCat() {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
        cat->EnsureDefaults();
    }

    // Asks for the record by season id on each call, so values set through separate calls gather
    // in the same W1 record of the save.
    TownRankSeasonSaveRecord& Season() { return *Save().TownRank().GetOrCreateTownRankSeason("W1"); }

    // Gives the names of the active rows in child order, so a comparison checks both which rows
    // show and how they are ordered. Hidden children are skipped.
    static std::vector<std::string> RowsOf(std::string_view list) {
        std::vector<std::string> names;
        for (const auto& row : Named(list)->Children()) {
            if (row->IsActiveSelf()) names.push_back(row->Name());
        }
        return names;
    }
};

using Rows = std::vector<std::string>;

TEST_F(TownScore, ListsOnlyTheSourcesThatScoredAndAddsThemUp) {
    for (int cat = 0; cat < 4; ++cat) GiveCat();  // 80 points, held to the cap of 50
    Season().CatAcquireScore = 20;
    Season().HappinessRaiseScore = WeeklyScoreLogic::WeeklyHappinessRaiseCap;
    // The weekly total is a value of its own in the save, not the sum of the parts set above, so
    // it has to be written as well.
    Season().WeeklyScore = 3020;

    Open(WindowIds::TownScore);
    // The one region that everybody starts in scores nothing, so it has no row.
    EXPECT_EQ(RowsOf("AccumulateRows"), (Rows{"OwnedCat", "LevelClear"}));
    EXPECT_EQ(RowsOf("WeeklyRows"), (Rows{"CatAcquire", "HappinessRaise"}));
    EXPECT_EQ(TextOf("AccumulateRows/OwnedCat/ScoreText"), "+50");
    // 50 for the cats, held at the cap, and 10 for level 10. The main score then adds the weekly
    // 3,020 to these 60.
    EXPECT_EQ(TextOf("AccumulateTotalScoreText"), "60");
    EXPECT_EQ(TextOf("WeeklyTotalScoreText"), "3,020");
    EXPECT_EQ(TextOf("MainScoreText"), "3,080");

    // Only a row at its cap says so, and only the happiness row leads to the guide.
    EXPECT_EQ(TextOf("WeeklyRows/CatAcquire/ScoreText"), "+20");
    EXPECT_NE(TextOf("WeeklyRows/HappinessRaise/ScoreText").find(Localize("UI/TownScore/CapReachedTag")),
              std::string::npos);
    EXPECT_TRUE(Named("WeeklyRows/HappinessRaise/GuideButtonRoot")->IsActiveSelf());
    EXPECT_FALSE(Named("WeeklyRows/CatAcquire/GuideButtonRoot")->IsActiveSelf());
    for (const char* row :
         {"AccumulateRows/OwnedCat", "AccumulateRows/LevelClear", "WeeklyRows/CatAcquire", "WeeklyRows/HappinessRaise"})
        EXPECT_TRUE(Get<Image>(std::string(row) + "/IconImage")->Sprite()) << row;

    // A second showing lists the town as it is now, once.
    Click("CloseButton");
    Save().Town().TryUnlockRegion(1);
    Open(WindowIds::TownScore);
    // The region adds its 100 points, 3,080 becoming 3,180, and its row comes between the other
    // two. Rows left over from the first showing would appear here as duplicates.
    EXPECT_EQ(RowsOf("AccumulateRows"), (Rows{"OwnedCat", "RegionUnlock", "LevelClear"}));
    EXPECT_EQ(TextOf("MainScoreText"), "3,180");
}

TEST_F(TownScore, WeeklyPointsCountOnlyInsideASeasonAndNeverBelowNothing) {
    GiveCat();
    const struct {
        int WeeklyScore;
        int Hours;  // from now
        Rows Weekly;
        std::string Total;
    } cases[] = {
        {40, 0, {"LevelProgress"}, "40"}, {-40, 0, {"LevelProgress"}, "0"}, {40, 3, {}, "0"},  // the season has ended
    };
    // Hours are added to a clock that is not set back between cases, so the case that leaves the
    // season has to come last. The season lasts 3 hours, so 3 more from any moment inside it reach
    // its end.
    for (const auto& [weeklyScore, hours, weekly, total] : cases) {
        Season().LevelProgressScore = 40;
        Season().WeeklyScore = weeklyScore;
        Clock::Advance(TimeSpan::FromHours(hours));
        Open(WindowIds::TownScore);
        EXPECT_EQ(RowsOf("WeeklyRows"), weekly) << weeklyScore << " after " << hours;
        // With -40 stored, the row for the 40 points still shows while the total stops at 0.
        EXPECT_EQ(TextOf("WeeklyTotalScoreText"), total) << weeklyScore << " after " << hours;
        // One cat's 20 and the level's 10 make the 30. The expected total can go through stoi
        // because it is too small to have a thousands comma.
        EXPECT_EQ(TextOf("MainScoreText"), std::to_string(30 + std::stoi(total)));
        Click("CloseButton");
    }
}

TEST_F(TownScore, ARowSaysHowItScoresAndTheHappinessRowLeadsToTheGuide) {
    Season().HappinessRaiseScore = WeeklyScoreLogic::WeeklyHappinessRaiseCap;
    Season().WeeklyScore = WeeklyScoreLogic::WeeklyHappinessRaiseCap;
    const std::string reason = TownScoreWindow::WeeklyReasonText(WeeklyScoreKind::HappinessRaise);
    const std::string notice =
        "\n" + Localize("UI/TownScore/WeeklyCapNotice", {{"VALUE", WeeklyScoreLogic::WeeklyHappinessRaiseCap}});
    // Must stop the test when it fails: the sizes are unsigned, so a shorter reason would make the
    // subtraction below wrap round and substr throw.
    ASSERT_GT(reason.size(), notice.size());
    EXPECT_EQ(reason.substr(reason.size() - notice.size()), notice);
    // The cap notice is what brings the line break, so a source without a cap has its reason on
    // one line.
    EXPECT_EQ(TownScoreWindow::WeeklyReasonText(WeeklyScoreKind::LevelProgress).find('\n'), std::string::npos);

    Open(WindowIds::TownScore);
    Click("WeeklyRows/HappinessRaise/GuideButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::HappinessGuide);
    EXPECT_TRUE(UI().GetWindowInStack(WindowIds::TownScore)->IsVisible());
    // The path names its window because the town score window, still open underneath, has a
    // CloseButton too.
    Click("HappinessGuideWindow/CloseButton");

    // A tap on the row itself, not on its guide button, opens the bubble with the same text that
    // WeeklyReasonText gives.
    Click("WeeklyRows/HappinessRaise");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TooltipBubble);
    EXPECT_EQ(TextOf("Bubble"), reason);
    EXPECT_TRUE(UI().GetWindowInStack(WindowIds::TownScore)->IsVisible());
}

}  // namespace
}  // namespace qm
