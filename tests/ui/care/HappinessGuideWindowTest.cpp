/*
 * Checks how the happiness guide turns rules into amounts, rows and tooltips. The expected rows
 * are read from HappinessGuideLogic at run time and compared with the names of the active rows in
 * the window, so table and window must agree in content and order. The value format is tested
 * alone first, then reused to find the amount in the tooltip.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Image.h"
#include "support/WindowTest.h"
#include "town/rules/care/HappinessGuideLogic.h"
#include "ui/cells/TownScoreItemCell.h"
#include "ui/windows/care/HappinessGuideWindow.h"

namespace qm {
namespace {

using enum HappinessGuideRuleKind;

TEST(HappinessGuideValues, GiveASignAndARangeOnlyWhereTheyMeanSomething) {
    // Each rule holds its kind, whether it is a gain, and the lowest and highest amount. Equal
    // ends shrink to one number, so 5 and 5 give +5, while 3 and 12 give +3~12. The offline
    // decay's range carries no sign, but the fixed loss of 10 does.
    const struct {
        HappinessGuideRule Rule;
        std::string Shown;
    } cases[] = {
        {{Play, true, 5, 5}, "+5"},
        {{Feed, true, 3, 12}, "+3~12"},
        {{OfflineDecay, false, 30, 60}, "30~60"},
        {{ConsecutiveLift, false, 10, 10}, "-10"},
    };
    for (const auto& [rule, shown] : cases) EXPECT_EQ(HappinessGuideWindow::FormatValue(rule), shown);
}

class HappinessGuide : public WindowTest {
protected:
    // Main lies underneath, so closing the guide has a window to return to.
    HappinessGuide() { Open(WindowIds::Main); }

    static std::vector<std::string> RowsOf(std::string_view list) {
        std::vector<std::string> names;
        // Inactive children are skipped, so a hidden template or spare row does not count; child
        // order is kept for the comparison.
        for (const auto& row : Named(list)->Children()) {
            if (row->IsActiveSelf()) names.push_back(row->Name());
        }
        return names;
    }
    static std::vector<std::string> NamesOf(const std::vector<HappinessGuideRule>& rules) {
        std::vector<std::string> names;
        // Rows are matched by name, so a row object has to be called exactly like its rule's enum
        // value.
        for (const HappinessGuideRule& rule : rules) names.push_back(EnumName(rule.Kind));
        return names;
    }
};

TEST_F(HappinessGuide, ListsTheRulesOfTheTablesOnceWithTheirIcons) {
    // The row paths further down are written out by hand for four gains and two drains; a rule
    // added to the tables stops here first.
    ASSERT_EQ(HappinessGuideLogic::GetGainRules().size(), 4u);
    ASSERT_EQ(HappinessGuideLogic::GetDrainRules().size(), 2u);
    // The second showing proves that reopening does not append the rows again.
    for (int show = 0; show < 2; ++show) {
        Open(WindowIds::HappinessGuide);
        EXPECT_EQ(RowsOf("UpRows"), NamesOf(HappinessGuideLogic::GetGainRules()));
        EXPECT_EQ(RowsOf("DownRows"), NamesOf(HappinessGuideLogic::GetDrainRules()));
        for (const char* row : {"UpRows/Feed", "UpRows/Play", "UpRows/Facility", "UpRows/PoopCleanup",
                                "DownRows/OfflineDecay", "DownRows/ConsecutiveLift"})
            EXPECT_TRUE(Get<Image>(std::string(row) + "/IconImage")->Sprite()) << row;
        Click("CloseButton");
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    }
}

TEST_F(HappinessGuide, ATapOnARuleSaysWhyWithItsAmount) {
    Open(WindowIds::HappinessGuide);
    const HappinessGuideRule& feed = HappinessGuideLogic::GetGainRules().front();
    // The click below goes to the Feed row, so the first gain rule must be that one for the
    // amounts to match.
    ASSERT_EQ(feed.Kind, Feed);
    Click("UpRows/Feed");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TooltipBubble);
    EXPECT_NE(TextOf("Bubble").find(HappinessGuideWindow::FormatValue(feed)), std::string::npos) << TextOf("Bubble");
    // The bubble lies over the guide and must not replace it.
    EXPECT_TRUE(UI().GetWindowInStack(WindowIds::HappinessGuide)->IsVisible());
}

}  // namespace
}  // namespace qm
