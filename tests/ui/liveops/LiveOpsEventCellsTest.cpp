/*
 * Drives two event cells, a stage reward and a bonus quest row, through their public calls and
 * reads back the texts, visible objects and claim callback. The fixture instantiates both from
 * their shipped templates under one column and ticks once before a test looks at them. Each test
 * keeps rebinding the same cell, so it also checks that a later state replaces what an earlier one
 * left showing.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/render/view/Display.h"
#include "engine/templates/Template.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

using State = LiveOpsBonusQuestState;

/// A stage's reward and a bonus row, laid on the root canvas one above the other.
class EventCells : public WindowTest {
protected:
    EventCells() {
        const auto column = Make(R"(<Column name="Cells" size="900 auto" spacing="40"/>)", UI().RootCanvas());
        _reward = Template::Load("UI/LiveOps/LiveOpsEventRewardCell")->Instantiate<LiveOpsEventRewardCell>(column);
        _bonus = Template::Load("UI/LiveOps/LiveOpsBonusQuestCell")->Instantiate<LiveOpsBonusQuestCell>(column);
        Tick();
    }
    static bool Shows(std::string_view path) { return Named(path)->IsActive(); }
    static void Look(std::string_view name) {
        if (const char* folder = std::getenv("QUILTMOOR_TEST_SCREENSHOTS"))
            Display::SaveScreenshot(std::filesystem::path(folder) / name);
    }

    Handle<LiveOpsEventRewardCell> _reward;
    Handle<LiveOpsBonusQuestCell> _bonus;
};

TEST_F(EventCells, AStageRewardShowsItsStageAndAmountAndHidesTheLabelOnceCollected) {
    // An amount of 0 leaves the amount text blank rather than "0"; binding again with 250 fills it
    // in.
    _reward->Bind(3, {GameItemType::Coin, 0});
    EXPECT_EQ(TextOf("StageText"), "Stage 3");
    EXPECT_EQ(TextOf("GameItemCell/AmountText"), "");
    _reward->Bind(3, {GameItemType::Coin, 250});
    EXPECT_EQ(TextOf("GameItemCell/AmountText"), "250");
    _reward->SetCurrent(true);
    EXPECT_EQ(Get<Label>("StageText")->Color(), Color::FromHex(0xF2836B)) << "coral, for the stage in progress";
    _reward->SetLastReward(true);
    RunFor(0.3f);
    Look("stage-reward.png");

    _reward->SetAcquired(true);
    EXPECT_FALSE(Shows("StageText"));
    EXPECT_TRUE(Shows("AcquiredObject"));
    // With the second argument true, the collected cell shows its stage label again.
    _reward->SetAcquired(true, true);
    EXPECT_TRUE(Shows("StageText"));

    // The third argument replaces the whole label, so stage 8 reads "Last!" and not "Stage 8".
    _reward->Bind(8, {GameItemType::Gem, 5}, "Last!");
    EXPECT_EQ(TextOf("StageText"), "Last!");
}

TEST_F(EventCells, ABonusRowShowsWhatItsStateAllowsAndClaimsOnlyWhenDue) {
    int claims = 0;
    // The numbers are progress 2 of 3, shown as "2/3", and cycle 1 of 5, appended to the title as
    // "(1/5)".
    const auto bind = [&](State state, std::string status = "") {
        _bonus->Bind(
            {state, "Clear 3 levels", "Opens after stage 8", 2, 3, 1, 5, std::move(status), {GameItemType::Coin, 100}},
            [&claims] { ++claims; });
        Tick();
    };

    bind(State::Locked);
    EXPECT_EQ(TextOf("TitleText"), "Clear 3 levels (1/5)");
    EXPECT_TRUE(Shows("LockedObject"));
    EXPECT_TRUE(Shows("ProgressObject"));
    EXPECT_EQ(TextOf("ProgressText"), "2/3");
    EXPECT_NEAR(Get<Slider>("ProgressBar")->Value(), 2.f / 3, 1e-4);
    // The click is raised straight on the button, so the row itself must refuse it while locked.
    Get<Button>("ClaimButton")->OnClick.Raise();
    EXPECT_EQ(claims, 0);

    bind(State::Claimable);
    EXPECT_TRUE(Shows("ClaimableObject"));
    EXPECT_FALSE(Shows("LockedObject"));
    Look("bonus-claimable.png");
    Get<Button>("ClaimButton")->OnClick.Raise();
    EXPECT_EQ(claims, 1);

    bind(State::CycleExhausted);
    EXPECT_FALSE(Shows("ProgressObject"));
    EXPECT_FALSE(Shows("StatusText"));
    EXPECT_TRUE(Shows("ClaimedObject"));
    bind(State::Finished, "Back tomorrow");
    EXPECT_TRUE(Shows("StatusText"));
    _bonus->RefreshStatusText("Back in 3h");
    EXPECT_EQ(TextOf("StatusText"), "Back in 3h");
    // The count stays at 1 from the claimable state: a finished row ignores the click too.
    Get<Button>("ClaimButton")->OnClick.Raise();
    EXPECT_EQ(claims, 1);
}

}  // namespace
}  // namespace qm
